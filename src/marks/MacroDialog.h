// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

namespace kestrin {

struct Program;
struct FormSlot;

// The item number of an entry as a download list writes it: the number at the start of its
// first five characters (for 東京BBS after the "･" that pad it on the left), in plain decimal;
// a value past the range of a whole number is written as the digits the text starts with.
QString downloadItemNumber(const QString& entry, int net);

// The list line of a data file: its Command, a blank and the item numbers of its new-mark
// entries joined by ","; empty when it has no new mark.
QString downloadListLine(const FormSlot& slot);

// The whole download list of net 1..5: the header line and one line per open data file of
// that net with new marks, in form order, every line ended by CR LF, in Shift-JIS.
QByteArray DownloadListBytes(const Program& p, int net);

// The download list dialog frmMacro: its state and handlers. The view shows the state and
// forwards the user's actions.
class MacroDialog : public DialogLogic {
public:
    static constexpr int kNets = 5;

    explicit MacroDialog(Program& p);

    // Fills the controls: the folder from MacroDir, the new marks of each net, the file names
    // of the day.
    void load(const QDate& today = QDate::currentDate());
    void onCheck(int net, bool checked); // net 0..4 (check box index)
    void onFileName(int net, const QString& text);
    void onDir(const QString& text);
    void onBrowse(); // "参照(&S)": the folder chooser
    // Checks the folder, asks about existing lists, writes them. On success closes the dialog,
    // plays the sound and keeps the folder in MacroDir; otherwise the dialog stays open.
    void onOk() override;
    void onCancel() override; // also Esc and the close box

    // OK is enabled while a checked net has a file name and the folder is an absolute path.
    void updateOk();

    // A net's check box caption: its name with the count of new marks, or "(なし)" for none.
    static QString checkCaption(const QString& netName, int64_t newMarks);

    QString caption = QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ(AUTOMATE用)作成");
    std::array<QString, kNets> checkCaptions;
    std::array<bool, kNets> checked{};
    std::array<bool, kNets> checkEnabled{};
    std::array<QString, kNets> fileNames;
    std::array<bool, kNets> fileEnabled{};
    std::array<int64_t, kNets> newMarks{};
    QString dir; // Text2
    bool okEnabled = false;
    // Whether the last OK wrote the lists (false also when it was turned back).
    bool written = false;

    static constexpr int kHelpContext = 105;
    static constexpr int kDesignWidth = 5655;
    static constexpr int kDesignHeight = 3255;

private:
    Program& p_;
};

} // namespace kestrin
