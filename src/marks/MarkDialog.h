// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"
#include "program/FormTable.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kestrin {

struct Program;

// Changes every entry that has one mark to another mark, in one data file or in all of them.
// Keeps the counters of the slots and the totals in step, puts the change sign on every data
// file that changed and redraws the data windows of the scope and every result window.
// form 0 means every open data file. Returns the number of entries changed.
int64_t ChangeMarks(Program& p, int form, MarkState from, MarkState to);

// The mark change dialog frmMark: its state and handlers. The view shows the state and
// forwards the user's clicks; nothing changes until OK.
class MarkDialog : public DialogLogic {
public:
    explicit MarkDialog(Program& p);

    // Picks the scope (this form when a data file is current, else all forms), selects
    // "from" ExistingMark and with it "to" Unmarked.
    void load();
    // Option3: 0 all forms, 1 this form.
    void onScope(int scope);
    // Option1: the mark to change from (0 Unmarked, 1 ExistingMark, 2 NewMark).
    void onFrom(int from);
    // Option2: the mark to change to.
    void onTo(int to);
    void onOk() override;
    void onCancel() override; // also Esc and the close box

    // Unmarked, ExistingMark and NewMark entries of the scope now.
    std::array<int64_t, 3> countsNow() const;
    // The same after the change the options name.
    std::array<int64_t, 3> countsAfter() const;

    // Captions of Option1(0..2) and Option2(0..2).
    std::array<QString, 3> fromCaptions;
    std::array<QString, 3> toCaptions;
    int from = 1; // the selected Option1
    int to = -1;  // the selected Option2, -1 when none
    std::array<bool, 3> toEnabled{true, false, true};
    int scope = 0; // 0 "全ﾌｫｰﾑ(&A)", 1 "このﾌｫｰﾑ(&T)"
    bool thisFormEnabled = true;
    // Text colour of the "from" and "to" option of each mark: a colour number &H00BBGGRR&,
    // -1 for the system's window text colour.
    std::array<int64_t, 3> markColours{-1, 0x00FF0000, 0x000000FF};

    static constexpr int kHelpContext = 106;
    static constexpr int kDesignWidth = 4455;
    static constexpr int kDesignHeight = 3255;

    // "未マーク (" + n + "個)" and its two siblings.
    static QString optionCaption(int mark, int64_t count);

private:
    void fillFromCaptions();
    void fillToCaptions();

    Program& p_;
    int form_ = 0; // CurrentForm when the dialog loaded
};

} // namespace kestrin
