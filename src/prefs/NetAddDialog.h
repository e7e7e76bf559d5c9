// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"
#include "program/DialogLogic.h"
#include "program/NetTable.h"

#include <QString>

#include <array>

namespace kestrin {

struct Program;

// The user-defined nets dialog frmNetAdd: the ten net definitions, one page at a time, each
// with its name, column header caption and six field rows (a check box, a start box and a
// number-of-characters box). It works on its own copy; OK puts every definition into the
// NetTable, stores the named ones and renames the open windows of changed nets.
class NetAddDialog : public DialogLogic {
public:
    static constexpr int kPages = NetTable::kNets;
    static constexpr int kRows = 6;
    static constexpr int kBoxes = 14; // Text1(0) name, (1) caption, (2..7) starts, (8..13) numbers
    static constexpr int kMaxDigits = 4;
    static constexpr int kHelpContext = 102;
    static constexpr int kDesignWidth = 6855;
    static constexpr int kDesignHeight = 4815;

    explicit NetAddDialog(Program& p);

    // Copies the ten definitions and shows page 1.
    void load();
    // The scroll bar's value became n (1 to 10).
    void showPage(int n);
    // Text box i now holds text (the view calls it for every change).
    void onTextChanged(int box, const QString& text);
    // The check box of row r (0 to 5) was ticked or cleared.
    void onCheckClicked(int row, bool on);
    // Stores the definitions and ends the dialog; a failure is shown and keeps it open.
    void onOk() override;
    void onCancel() override; // also Esc

    static int startBox(int row) { return row + 2; }
    static int numberBox(int row) { return row + 8; }
    static QString rowCaption(int row);

    // The number boxes take only digits and Backspace; a digit is refused while the box holds
    // four characters or more.
    static bool acceptsNumberKey(QChar c, qsizetype currentLength);
    // Text that reaches a number box other than by typing: its digits, at most four.
    static QString filterNumberText(const QString& text);

    std::array<NetDefinition, kPages> work; // net n is work[n - 1]
    int page = 1;
    QString frameCaption; // "設定 (n)"
    std::array<QString, kBoxes> texts;
    std::array<bool, kRows> checked{};
    std::array<bool, kRows> rowEnabled{}; // both boxes of the row

private:
    NetDefinition& current() { return work[size_t(page - 1)]; }

    Program& p_;
    bool tracking_ = false;
};

// Puts the definitions into the NetTable and stores them as the dialog's OK does: every
// named net's fourteen keys, emptied keys for a net whose name was cleared; then every data
// file window of a renamed net shows the new name, with the change sign, and every one shows
// its net's column header. Fails with the store's reason when the file could not be written.
Result<> ApplyNetDefinitions(Program& p, const std::array<NetDefinition, NetTable::kNets>& nets);

// "使用ネット追加(&N)" (mnuSetNet), its toolbar button, and "ﾈｯﾄの追加(&A)" of the library
// information dialog.
void NetAddCommand(Program& p);
void ShowNetAddDialog(Program& p);

} // namespace kestrin
