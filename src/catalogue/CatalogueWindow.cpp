// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CatalogueWindow.h"

#include "frame/StatusBar.h"
#include "program/Messages.h"
#include "program/Program.h"

#include <algorithm>

namespace kestrin {

namespace {

// Turns the events of a catalogue window (keys, mouse, scroll bars, resizing, focus) into changes
// of the view state in its slot, then tells the frame that the catalogue changed. An invalid form
// number ends a handler without effect. Key presses, left clicks, double clicks and focus make the
// form CurrentForm first, because ToggleMark, RedrawCatalogue and CopyCaretLine work on
// CurrentForm instead of taking a form. Rows count from 0 and entries from 1, so row r shows entry
// topEntry + r.
FormSlot* slotOf(Program& p, int form) {
    return FormTable::validForm(form) ? &p.forms[form] : nullptr;
}

// What the user's toggle makes of a mark: any mark goes, no mark becomes a new one.
MarkState toggled(MarkState m) {
    return m == MarkState::Unmarked ? MarkState::NewMark : MarkState::Unmarked;
}

void moveCaret(Program& p, int form, int row) {
    FormSlot& s = p.forms[form];
    if (row == s.caretRow)
        return;
    s.caretRow = row;
    p.frame().catalogueChanged(form);
    PosXY(p, form);
}

// Sets the vertical scroll bar's value, which scrolls only when it changes.
void setScrollValue(Program& p, int form, int value) {
    FormSlot& s = p.forms[form];
    // Clamping here lets callers pass topEntry plus or minus a page unchecked: with 30 entries,
    // topEntry 25 and a page of 20, the 45 becomes 30, and a further page down changes nothing.
    value = std::clamp(value, 1, catalogueScrollMax(s));
    if (value != s.topEntry)
        CatalogueScrolled(p, form, value);
}

void setHScrollValue(Program& p, int form, int value) {
    FormSlot& s = p.forms[form];
    value = std::clamp(value, 0, s.hScrollMax);
    if (value != s.hScrollValue)
        CatalogueHScrolled(p, form, value);
}

// On the last visible row the list scrolls under a caret that keeps its row: with 20 visible rows,
// caretRow 19 and topEntry 1, topEntry becomes 2 and the caret stands on entry 21 instead of 20.
void caretDown(Program& p, int form) {
    FormSlot& s = p.forms[form];
    // The comparison is >= because a click can put the caret on a partly shown row, below the
    // whole rows that visibleRows counts.
    if (s.caretRow >= s.visibleRows - 1) {
        if (s.caretEntry() != s.entryCount())
            setScrollValue(p, form, s.topEntry + 1);
    } else if (s.caretEntry() + 1 <= s.entryCount()) {
        // Reached only while a further entry exists, so the caret does not step onto a blank row.
        moveCaret(p, form, s.caretRow + 1);
    }
}

// On row 0 the list scrolls instead; at topEntry 1 the requested 0 is clamped back to 1 and
// nothing happens.
void caretUp(Program& p, int form) {
    FormSlot& s = p.forms[form];
    if (s.caretRow != 0)
        moveCaret(p, form, s.caretRow - 1);
    else
        setScrollValue(p, form, s.topEntry - 1);
}

} // namespace

QString CatalogueHeaderLine(const Program& p, int form, int line) {
    if (!FormTable::validForm(form))
        return QString();
    const FormSlot& s = p.forms[form];
    switch (line) {
    case 0:
        return s.Msg1;
    case 1:
        return s.Msg2;
    case 2:
        if (s.isResult())
            return QStringLiteral("コマンド        ") + s.columnCaption;
        // The range test comes before the lookup, as net is 0 when no net is known; the line is
        // then empty.
        return (s.net >= 1 && s.net <= NetTable::kNets) ? p.nets[s.net].columnCaption : QString();
    default:
        return QString();
    }
}

bool CatalogueOpensMaximised(const Program& p) {
    return !p.settings.options.ChildWindow;
}

// The lower bound of 1 keeps an empty catalogue at the range 1..1, so the clamps of topEntry never
// get a maximum below their minimum.
int catalogueScrollMax(const FormSlot& s) {
    return std::max(1, s.entryCount());
}

// Integer division drops a partly shown row: an inner height of 410 with a 16 high scroll bar,
// rows from 64 and a row height of 16 gives 330 / 16 = 20. At least 1 comes back, however small
// the window.
int catalogueVisibleRows(int innerHeight, int hScrollHeight, int rowsTop, int rowHeight) {
    if (rowHeight <= 0)
        return 1;
    int rows = (innerHeight - hScrollHeight - rowsTop) / rowHeight;
    return std::clamp(rows, 1, kCatalogueRows);
}

// An inner width of 12000 twips gives 15480 - 12000 = 3480.
int catalogueHScrollMax(int innerWidthTwips) {
    return std::max(0, kCataloguePanelWidth - innerWidthTwips);
}

// visibleRows and hScrollMax are left alone; CatalogueResized sets them.
void CatalogueLoaded(Program& p, int form) {
    FormSlot* s = slotOf(p, form);
    if (!s)
        return;
    s->caretRow = 0;
    s->topEntry = 1;
    s->hScrollValue = 0;
    p.frame().catalogueChanged(form);
}

void RedrawCatalogue(Program& p) {
    int form = p.CurrentForm;
    FormSlot* s = slotOf(p, form);
    // topEntry has to be settled before the caret, whose entry is counted from it.
    if (!s)
        return;
    // The scroll bar keeps its value inside its range; entries may have gone since.
    s->topEntry = std::clamp(s->topEntry, 1, catalogueScrollMax(*s));
    s->caretRow = std::clamp(s->caretRow, 0, kCatalogueRows - 1);
    if (s->entryCount() == 0) {
        s->caretRow = 0;
    } else if (s->caretEntry() > s->entryCount()) {
        // The row on which the last entry now stands. With topEntry 5 and caretRow 10, a catalogue
        // cut to 8 entries puts the caret on row 3.
        int row = s->entryCount() - s->topEntry;
        if (row >= 0 && row < kCatalogueRows)
            s->caretRow = row;
    }
    p.frame().catalogueChanged(form);
}

void CatalogueResized(Program& p, int form, int visibleRows, int hScrollMaxTwips) {
    FormSlot* s = slotOf(p, form);
    if (!s)
        return;
    s->visibleRows = std::clamp(visibleRows, 1, kCatalogueRows);
    s->hScrollMax = std::max(0, hScrollMaxTwips);
    // Must follow the new hScrollMax: a widened window can leave the old value beyond the range.
    s->hScrollValue = std::clamp(s->hScrollValue, 0, s->hScrollMax);
    bool caretMoved = false;
    if (s->caretRow >= s->visibleRows) {
        s->caretRow = s->visibleRows - 1;
        caretMoved = true;
    }
    p.frame().catalogueChanged(form);
    // The caret entry changed under the counter of the window in focus.
    if (caretMoved && form == p.CurrentForm)
        PosXY(p, form);
}

void CatalogueScrolled(Program& p, int form, int value) {
    FormSlot* s = slotOf(p, form);
    if (!s)
        return;
    s->topEntry = std::clamp(value, 1, catalogueScrollMax(*s));
    // RedrawCatalogue takes its slot from CurrentForm, and the scrolled window need not be the one
    // in focus.
    p.withForm(form, [&] { RedrawCatalogue(p); });
    PosXY(p, p.CurrentForm);
}

void CatalogueHScrolled(Program& p, int form, int valueTwips) {
    FormSlot* s = slotOf(p, form);
    if (!s)
        return;
    s->hScrollValue = std::clamp(valueTwips, 0, s->hScrollMax);
    p.frame().catalogueChanged(form);
}

void CatalogueFocused(Program& p, int form) {
    if (!FormTable::validForm(form))
        return;
    p.CurrentForm = form;
    PosXY(p, form);
    ShowMarkCounters(p, form);
}

void CatalogueMousePressed(Program& p, int form, int row, bool leftButton) {
    FormSlot* s = slotOf(p, form);
    if (!leftButton || !s)
        return;
    // The window becomes current even when the click falls on a row without an entry.
    p.CurrentForm = form;
    // Any row that holds an entry takes the caret, also one the window shows only in part.
    if (row != s->caretRow && row >= 0 && row < kCatalogueRows &&
        s->topEntry + row <= s->entryCount())
        moveCaret(p, form, row);
}

void CatalogueMouseReleased(Program& p, int form) {
    if (FormTable::validForm(form))
        PosXY(p, p.CurrentForm);
}

void CatalogueDoubleClicked(Program& p, int form, int row) {
    if (!FormTable::validForm(form))
        return;
    // ToggleMark reads CurrentForm and checks the row itself, so a double click below the last
    // entry changes no mark.
    p.CurrentForm = form;
    ToggleMark(p, row);
}

void CatalogueMouseMoved(Program& p) {
    ClearStatusHint(p);
}

namespace {

// A key with Shift held down: the arrows scroll by a page, M and :* mark.
bool shiftedKeyDown(Program& p, int form, FormSlot& s, CatalogueKey key) {
    using K = CatalogueKey;
    switch (key) {
    case K::Up:
        setScrollValue(p, form, s.topEntry - s.visibleRows);
        return true;
    case K::Down:
        setScrollValue(p, form, s.topEntry + s.visibleRows);
        return true;
    case K::Left:
        setHScrollValue(p, form, s.hScrollValue - kCatalogueHLargeChange);
        return true;
    case K::Right:
        setHScrollValue(p, form, s.hScrollValue + kCatalogueHLargeChange);
        return true;
    case K::M:
    case K::ColonAsterisk:
        ToggleMark(p, s.caretRow);
        return true;
    case K::Tab:
    case K::Backspace:
    case K::Enter:
    case K::Escape:
        return true; // typed into the window, they produce nothing
    default:
        return false;
    }
}

// The keys that scroll the window without a modifier.
bool scrollKeyDown(Program& p, int form, FormSlot& s, CatalogueKey key) {
    using K = CatalogueKey;
    switch (key) {
    case K::PageUp:
        setScrollValue(p, form, s.topEntry - s.visibleRows);
        return true;
    case K::PageDown:
        setScrollValue(p, form, s.topEntry + s.visibleRows);
        return true;
    case K::Home:
        setScrollValue(p, form, 1);
        return true;
    case K::End:
        setScrollValue(p, form, catalogueScrollMax(s));
        return true;
    case K::Left:
        setHScrollValue(p, form, s.hScrollValue - kCatalogueHSmallChange);
        return true;
    case K::Right:
        setHScrollValue(p, form, s.hScrollValue + kCatalogueHSmallChange);
        return true;
    default:
        return false;
    }
}

} // namespace

bool CatalogueKeyDown(Program& p, int form, CatalogueKey key, bool shift, bool ctrl, bool alt) {
    FormSlot* s = slotOf(p, form);
    // Tested before CurrentForm is set, so a refused key leaves the current window as it was.
    if (ctrl || alt || !s)
        return false;
    // A key reaches only the window in focus.
    p.CurrentForm = form;
    if (shift)
        return shiftedKeyDown(p, form, *s, key);

    using K = CatalogueKey;
    switch (key) {
    case K::Space:
        // The mark comes first, since caretDown moves the caret to another entry.
        ToggleMark(p, s->caretRow);
        caretDown(p, form);
        return true;
    case K::Tab:
    case K::M:
    case K::KeypadAsterisk:
    case K::ColonAsterisk:
        ToggleMark(p, s->caretRow);
        return true;
    case K::Up:
        caretUp(p, form);
        return true;
    case K::Down:
        caretDown(p, form);
        return true;
    case K::Insert:
        ToggleInsertMode(p);
        return true;
    case K::Backspace:
    case K::Enter:
    case K::Escape:
        return true;
    case K::Other:
        return false;
    default:
        return scrollKeyDown(p, form, *s, key);
    }
}

void ToggleMark(Program& p, int row) {
    int form = p.CurrentForm;
    FormSlot* s = slotOf(p, form);
    if (!s)
        return;
    // Entry number of the row; the test below refuses rows outside the window and blank rows after
    // the last entry.
    int e = s->topEntry + row;
    if (row < 0 || row >= kCatalogueRows || e < 1 || e > s->entryCount())
        return;
    if (s->isData()) {
        p.forms.changeMark(form, e, toggled(s->mark(e)));
        RedrawCatalogue(p);
    } else if (p.forms.linkValid(form, e)) {
        // Links are stored from 0 while entries count from 1. A result row holds no mark of its
        // own to change: the old mark is read from the source slot and the new one written there.
        SourceLink link = s->links[size_t(e - 1)];
        p.forms.changeMark(link.form, link.index, toggled(p.forms[link.form].mark(link.index)));
        // Both windows show the mark, so the source's window is redrawn as well as the result's.
        p.withForm(link.form, [&] { RedrawCatalogue(p); });
        RedrawCatalogue(p);
    }
    ShowMarkCounters(p, form);
}

void CopyCaretLine(Program& p) {
    FormSlot* s = slotOf(p, p.CurrentForm);
    if (!s)
        return;
    int e = s->caretEntry();
    // An empty line returns here, which leaves the clipboard's present content in place.
    if (e < 1 || e > s->entryCount() || s->entry(e).isEmpty())
        return;
    p.platform.setClipboardText(s->entry(e));
}

bool CreateCatalogueWindowOrSay(Program& p, int form) {
    if (p.frame().createCatalogueWindow(form))
        return true;
    critical(p.platform, QStringLiteral("メモリが足りません。このファイルを閉じます。"));
    return false;
}

} // namespace kestrin
