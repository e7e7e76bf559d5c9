// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/ToolbarDialog.h"

#include "frame/StatusBar.h"
#include "prefs/SettingsIO.h"
#include "program/Program.h"
#include "program/ToolbarButtons.h"

#include <set>

namespace kestrin {

// Edits a working copy of the toolbar layout, an array of item codes closed by kLayoutEnd, next to
// two string lists that mirror it. load() takes a cleaned copy of the stored layout and fills both
// lists; the editing handlers then change array and lists by the same step, so item i of list1
// stays entry i. Inserting or removing an entry moves the end marker along with it. The settings
// stay untouched until onOk() stores the copy, writes it out and tells the frame.
std::array<int16_t, 61> cleanToolbarLayout(const std::array<int16_t, 61>& layout) {
    std::vector<int16_t> walked;
    bool ended = false;
    for (int16_t v : layout) {
        if (v == kLayoutEnd) {
            ended = true;
            break;
        }
        walked.push_back(v);
    }
    std::set<int> seen;
    bool clean = ended;
    for (int16_t v : walked) {
        // Gaps may repeat, so the test skips them before seen.insert(); a button fails it on its
        // second appearance.
        if (!isLayoutItem(v) || (v != kLayoutGap && !seen.insert(v).second))
            clean = false;
    }
    if (clean)
        return layout;

    // A button listed twice stands at its last place on the toolbar: keep that one.
    std::vector<int16_t> items;
    std::set<int> later;
    for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
        // Walking from the back makes the last place of a button the first one met: 3, 98, 3, 5,
        // 99 becomes 98, 3, 5, 99.
        if (!isLayoutItem(*it) || (*it != kLayoutGap && !later.insert(*it).second))
            continue;
        items.insert(items.begin(), *it);
    }
    // A layout without an end marker can hold 61 items; cutting to 60 leaves index 60 free for the
    // marker written below.
    if (items.size() > size_t(ToolbarDialog::kMaxItems))
        items.resize(size_t(ToolbarDialog::kMaxItems));
    std::array<int16_t, 61> out{};
    for (size_t i = 0; i < items.size(); ++i)
        out[i] = items[i];
    out[items.size()] = kLayoutEnd;
    return out;
}

ToolbarDialog::ToolbarDialog(Program& p) : p_(p) {}

QString ToolbarDialog::separatorText() {
    return QStringLiteral("  ----------  ");
}

// The entry must lie before the end marker, because any code but a gap is used as an index into
// buttonNames.
QString ToolbarDialog::itemText(int entry) const {
    const int v = layout[size_t(entry)];
    return v == kLayoutGap ? separatorText() : p_.menu.buttonNames[size_t(v)];
}

void ToolbarDialog::load() {
    WaitCursor wait(p_.platform);
    layout = cleanToolbarLayout(p_.settings.ToolbarLayout);
    FillToolbarLists();
    okEnabled = false;
    reopen();
}

void ToolbarDialog::FillToolbarLists() {
    list1.clear();
    list2.clear();
    list2Buttons.clear();
    list1Selected = list2Selected = -1;
    std::set<int> shown;
    for (int i = 0; i < kEntries && layout[size_t(i)] != kLayoutEnd; ++i) {
        list1 << itemText(i);
        shown.insert(layout[size_t(i)]);
    }
    for (int k = 0; k < kToolbarButtons; ++k) {
        if (shown.count(k))
            continue;
        list2 << p_.menu.buttonNames[size_t(k)];
        list2Buttons.push_back(k);
    }
}

// Copies from the back so that no value is overwritten before it has moved; entry from keeps its
// old value until the caller replaces it.
void ToolbarDialog::shiftTowardsEnd(int from) {
    for (int k = kEntries - 1; k > from; --k)
        layout[size_t(k)] = layout[size_t(k - 1)];
}

void ToolbarDialog::onHide() {
    const int i = list1Selected;
    if (i < 0 || i > 58 || i >= list1.size())
        return;
    const int v = layout[size_t(i)];
    // Closes the hole and pulls the end marker along: hiding entry 1 of 4, 98, 7, 99 leaves 4, 7,
    // 99.
    for (int k = i; k < kEntries - 1; ++k)
        layout[size_t(k)] = layout[size_t(k + 1)];
    layout[kEntries - 1] = 0;
    if (v != kLayoutGap && v >= 0 && v < kToolbarButtons) {
        const QString name = p_.menu.buttonNames[size_t(v)];
        if (list2Selected >= 0 && list2Selected < list2.size()) {
            list2.insert(list2Selected, name);
            list2Buttons.insert(list2Buttons.begin() + list2Selected, v);
            ++list2Selected; // the selection stays on its item
        } else {
            list2 << name;
            list2Buttons.push_back(v);
        }
    }
    list1.removeAt(i);
    list1Selected = i < list1.size() ? i : -1;
    okEnabled = true;
}

void ToolbarDialog::onShow() {
    const int sel = list2Selected;
    const int c = int(list1.size());
    // With at most 59 items before the insertion, the marker ends up at entry 60 at the latest and
    // is not pushed out.
    if (sel < 0 || sel >= list2.size() || c >= kMaxItems)
        return;
    const int button = list2Buttons[size_t(sel)];
    const QString name = list2[sel];
    const int i = list1Selected;
    if (i < 0 || i >= c) {
        layout[size_t(c)] = int16_t(button);
        layout[size_t(c + 1)] = kLayoutEnd;
        list1 << name;
    } else {
        shiftTowardsEnd(i);
        layout[size_t(i)] = int16_t(button);
        list1.insert(i, name);
        list1Selected = i + 1; // the selection stays on its item
    }
    list2.removeAt(sel);
    list2Buttons.erase(list2Buttons.begin() + sel);
    list2Selected = sel < list2.size() ? sel : -1;
    okEnabled = true;
}

void ToolbarDialog::onSeparator() {
    const int i = list1Selected;
    const int c = int(list1.size());
    if (i < 0 || i >= c || c >= kMaxItems)
        return;
    shiftTowardsEnd(i);
    layout[size_t(i)] = kLayoutGap;
    list1.insert(i, separatorText());
    list1Selected = i + 1;
    okEnabled = true;
}

void ToolbarDialog::onUp() {
    const int i = list1Selected;
    if (i <= 0 || i >= kMaxItems || i >= list1.size())
        return;
    std::swap(layout[size_t(i - 1)], layout[size_t(i)]);
    list1.swapItemsAt(i - 1, i);
    list1Selected = i - 1;
    okEnabled = true;
}

void ToolbarDialog::onDown() {
    const int i = list1Selected;
    const int c = int(list1.size());
    if (i < 0 || i > 58 || i >= c - 1)
        return;
    std::swap(layout[size_t(i)], layout[size_t(i + 1)]);
    list1.swapItemsAt(i, i + 1);
    list1Selected = i + 1;
    okEnabled = true;
}

void ToolbarDialog::onOk() {
    if (!okEnabled)
        return;
    QString error;
    {
        WaitCursor wait(p_.platform);
        p_.settings.ToolbarLayout = layout;
        error = WriteToolbarLayout(p_).message();
        p_.frame().toolbarLayoutChanged();
    }
    // A failed write does not keep the dialog open: the new layout is already in the settings, and
    // the error is shown after the wait cursor's scope has closed.
    end(Ending::Accepted);
    p_.showPendingError(error);
}

void ToolbarDialog::onCancel() {
    end(Ending::Cancelled);
}

} // namespace kestrin
