// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kestrin {

struct Program;

// The toolbar configuration dialog frmToolBarS: a working copy of the ToolbarLayout shown as
// two lists (the buttons shown, in layout order with their separators, and the buttons not
// shown), five editing buttons, and OK, which makes the working copy the layout.
class ToolbarDialog : public DialogLogic {
public:
    static constexpr int kEntries = 61;
    static constexpr int kMaxItems = 60; // List1 holds at most this many; the entry after is 99
    static constexpr int kHelpContext = 4;
    static constexpr int kDesignWidth = 5895;
    static constexpr int kDesignHeight = 2865;

    explicit ToolbarDialog(Program& p);

    // Copies the layout and fills both lists; OK starts disabled.
    void load();

    // The editing buttons. Each enables OK when it changed something.
    void onHide();      // "→(&R)", a double click or Enter on List1
    void onShow();      // "←(&L)", a double click or Enter on List2
    void onSeparator(); // "ｾﾊﾟﾚｰﾄ(&S)"
    void onUp();        // "↑(&U)"
    void onDown();      // "↓(&D)"
    void onOk() override;
    void onCancel() override; // also Esc

    // Both lists from the working layout.
    void FillToolbarLists();

    static QString separatorText(); // "  ----------  "

    std::array<int16_t, kEntries> layout{}; // the working layout
    QStringList list1;                      // item i is entry i
    int list1Selected = -1;
    QStringList list2;             // buttons not shown, in button order
    std::vector<int> list2Buttons; // parallel to list2
    int list2Selected = -1;
    bool okEnabled = false;

private:
    QString itemText(int entry) const;
    void shiftTowardsEnd(int from); // entries from..59 one place on; entry 60 is lost

    Program& p_;
};

// Whether a layout entry stands for something the toolbar shows: a button or a gap.
inline bool isLayoutItem(int v) {
    return (v >= 0 && v < 39) || v == 98;
}

// The working copy a dialog starts from: the layout as it is when it is well formed (a button
// at most once, nothing unknown, an end marker within the first 61 entries); otherwise the
// items the toolbar shows, in order, each button at its last place, at most 60, then 99 and
// zeros.
std::array<int16_t, 61> cleanToolbarLayout(const std::array<int16_t, 61>& layout);

} // namespace kestrin
