// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/FormTable.h"

#include <QString>

namespace kestrin {

struct Program;

// The logic of the catalogue window frmChild: three header lines, up to 55 entry rows read
// straight from the slot, a one-line caret, scrolling, marking keys and the clipboard. The
// window's view state lives in the slot (topEntry, caretRow, visibleRows, hScrollValue,
// hScrollMax); the view only draws it and forwards its events here.

// Sizes of the window's panel, in twips.
inline constexpr int kCatalogueRows = 55;          // rows the window ever shows
inline constexpr int kCataloguePanelWidth = 15480; // Picture1
inline constexpr int kCatalogueLineLeft = 120;     // header lines and rows from the panel's left
inline constexpr int kCatalogueLineWidth = 15240;  // width of a header line or row
inline constexpr int kCatalogueHSmallChange = 120; // horizontal scroll bar
inline constexpr int kCatalogueHLargeChange = 1200;

// The keys the window reacts to, whatever toolkit delivered them.
enum class CatalogueKey {
    Other,
    Space,
    Tab,
    M,
    KeypadAsterisk, // the "*" of the numeric keypad
    ColonAsterisk,  // the ":" / "*" key of the main keyboard
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Insert,
    Backspace,
    Enter,
    Escape,
};

// Header line 0..2 of a slot: Msg1, Msg2 and the column header of the slot's net (for a
// result slot with "コマンド        " in front, over the command prefix of its entries).
QString CatalogueHeaderLine(const Program& p, int form, int line);

// Whether a new window opens maximised (unless the option "ChildWindow" asks for the normal
// size).
bool CatalogueOpensMaximised(const Program& p);

// The vertical scroll bar: minimum 1, maximum the entry count (at least 1), one page the
// visible rows, value topEntry.
int catalogueScrollMax(const FormSlot& s);

// Whole rows that fit under the header lines above the horizontal scroll bar, 1..55.
int catalogueVisibleRows(int innerHeight, int hScrollHeight, int rowsTop, int rowHeight);
// How far the panel can move left in a window of this inner width (twips), 0 when it fits.
int catalogueHScrollMax(int innerWidthTwips);

// Window load: the window of slot form starts with the caret on row 0 at entry 1 and the panel
// at its left edge.
void CatalogueLoaded(Program& p, int form);

// Gives a slot its window. When the window cannot be made for lack of memory it says so
// ("メモリが足りません。このファイルを閉じます。") and returns false: the caller lets the slot go.
bool CreateCatalogueWindowOrSay(Program& p, int form);

// Refills the rows of CurrentForm's window from its slot: keeps topEntry inside the scroll
// range and moves a caret that stands below the last entry up onto it, then tells the frame.
void RedrawCatalogue(Program& p);

// The window was resized (not minimised): visibleRows is the whole rows that now fit,
// hScrollMaxTwips the new horizontal scroll range. A caret below the last visible row moves
// up onto it.
void CatalogueResized(Program& p, int form, int visibleRows, int hScrollMaxTwips);

// The vertical scroll bar changed or is being dragged: topEntry follows it; the caret keeps
// its row.
void CatalogueScrolled(Program& p, int form, int value);
// The horizontal scroll bar changed or is being dragged (value in twips).
void CatalogueHScrolled(Program& p, int form, int valueTwips);

// The window, its panel or a scroll bar got the focus: the window becomes CurrentForm and
// the status counters follow it.
void CatalogueFocused(Program& p, int form);

// Mouse on entry row 0..54. Only the left button moves the caret or toggles.
void CatalogueMousePressed(Program& p, int form, int row, bool leftButton);
void CatalogueMouseReleased(Program& p, int form);
void CatalogueDoubleClicked(Program& p, int form, int row);
// The pointer moved over the window.
void CatalogueMouseMoved(Program& p);

// Every key pressed in the window. Returns whether the window consumed the key; a key with
// Ctrl or Alt is never consumed, so menu shortcuts keep working.
bool CatalogueKeyDown(Program& p, int form, CatalogueKey key, bool shift, bool ctrl, bool alt);

// Toggles the mark of the entry on row r of CurrentForm (for a result row: of its source
// entry, while the link is valid): unmarked becomes a new mark, any mark becomes unmarked.
void ToggleMark(Program& p, int row);

// Puts the caret line of CurrentForm on the clipboard, unless it is empty.
void CopyCaretLine(Program& p);

} // namespace kestrin
