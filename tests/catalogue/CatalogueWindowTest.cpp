// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CatalogueWindow.h"

#include "program/Program.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace kestrin;
using kestrin::test::FakeFrame;
using kestrin::test::FakePlatform;

namespace {

// Each test gets its own program on a fake platform and frame. The helpers fill slots in memory,
// with no file behind them, and the tests then call the window functions directly and read the
// slot, the status counters and the frame's repaint counts.
class CatalogueWindowTest : public ::testing::Test {
protected:
    // A shown data slot of net 1 with n entries "entry 1" ... "entry n".
    int addData(int n, const QString& name = QStringLiteral("A.DAT")) {
        // The entries are in place and OpenDataCount is raised before CatalogueLoaded, so that it
        // sees a complete slot. Entry numbers start at 1.
        int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [") + name + u']';
        s.net = 1;
        s.Command = QStringLiteral("FGAL/3");
        s.Msg1 = QStringLiteral("フォーラム");
        s.Msg2 = QStringLiteral("ライブラリ");
        for (int i = 1; i <= n; ++i)
            p.forms.appendEntry(f, QStringLiteral("entry %1").arg(i));
        ++p.forms.OpenDataCount;
        CatalogueLoaded(p, f);
        return f;
    }

    // A shown result slot whose entries copy the given entries of a data slot.
    int addResult(int source, std::initializer_list<int> indexes) {
        // Row k of the result is linked to the k-th index given: addResult(src, {4, 2}) ties row 1
        // to source entry 4 and row 2 to entry 2. The text is the command padded to 16 columns and
        // then the source entry, as in "FGAL/3          entry 2".
        int f = p.forms.freeResultSlot();
        FormSlot& r = p.forms[f];
        r.caption = QStringLiteral("NIFTY-Serve [検索結果]");
        r.net = 1;
        r.Msg1 = QStringLiteral("ＩＤ検索");
        r.Msg2 = QStringLiteral("条件");
        r.columnCaption = p.nets[1].columnCaption;
        for (int i : indexes)
            p.forms.appendEntry(
                f, QStringLiteral("FGAL/3").leftJustified(16) + p.forms[source].entry(i),
                MarkState::Unmarked, SourceLink{int16_t(source), int16_t(i)});
        ++p.forms.OpenResultCount;
        CatalogueLoaded(p, f);
        return f;
    }

    // Writes the fields as they are, without clamping, repainting or updating a counter, so a test
    // can start from a state that does not fit, such as caret row 7 over three entries. topEntry
    // counts from 1 and caretRow from 0: top 5 with caret 2 is entry 7.
    void view(int f, int top, int caret, int rows = 10) {
        FormSlot& s = p.forms[f];
        s.visibleRows = rows;
        s.topEntry = top;
        s.caretRow = caret;
    }

    // p is given platform and frame, so it is declared after them and destroyed before them.
    FakePlatform platform;
    FakeFrame frame;
    Program p{platform, &frame};
};

// One key press: the view before it, the key, and the view and mark expected after it.
struct KeyCase {
    const char* name;
    int entries;
    int top, caret; // before
    int hValue;     // before; the horizontal range is 0..1000
    CatalogueKey key;
    bool shift;
    int wantTop, wantCaret, wantH;
    // The entry is the one under the caret before the key moved it: with top 1 and caret 9, Space
    // marks entry 10 and leaves the caret on 11.
    int toggled; // entry whose mark became new, 0 for none
};

// A page is ten entries and keeps the caret row: top 1 becomes 11, and top 4 going up stops at 1.
// Left and Right move by 120, cut to the range, so 500 gives 380 or 620 and 950 gives 1000; with
// Shift they go to either end. When entry 30 is the top row the rows below it are empty, which is
// why End also brings the caret to row 0.
const KeyCase kKeyCases[] = {
    // Ten visible rows throughout.
    {"SpaceMarksAndMovesDown", 30, 1, 0, 0, CatalogueKey::Space, false, 1, 1, 0, 1},
    {"SpaceOnLastEntryStays", 30, 21, 9, 0, CatalogueKey::Space, false, 21, 9, 0, 30},
    {"SpaceOnLastRowScrolls", 30, 1, 9, 0, CatalogueKey::Space, false, 2, 9, 0, 10},
    {"TabMarks", 30, 1, 3, 0, CatalogueKey::Tab, false, 1, 3, 0, 4},
    {"MMarks", 30, 1, 3, 0, CatalogueKey::M, false, 1, 3, 0, 4},
    {"ShiftMMarks", 30, 1, 3, 0, CatalogueKey::M, true, 1, 3, 0, 4},
    {"KeypadAsteriskMarks", 30, 5, 2, 0, CatalogueKey::KeypadAsterisk, false, 5, 2, 0, 7},
    {"ColonMarks", 30, 5, 2, 0, CatalogueKey::ColonAsterisk, false, 5, 2, 0, 7},
    {"ShiftColonMarks", 30, 5, 2, 0, CatalogueKey::ColonAsterisk, true, 5, 2, 0, 7},
    {"ShiftTabDoesNothing", 30, 5, 2, 0, CatalogueKey::Tab, true, 5, 2, 0, 0},
    {"UpMovesCaret", 30, 5, 2, 0, CatalogueKey::Up, false, 5, 1, 0, 0},
    {"UpOnRowZeroScrolls", 30, 5, 0, 0, CatalogueKey::Up, false, 4, 0, 0, 0},
    {"UpAtTopStays", 30, 1, 0, 0, CatalogueKey::Up, false, 1, 0, 0, 0},
    {"DownMovesCaret", 30, 1, 2, 0, CatalogueKey::Down, false, 1, 3, 0, 0},
    {"DownOnLastRowScrolls", 30, 1, 9, 0, CatalogueKey::Down, false, 2, 9, 0, 0},
    {"DownOnLastEntryStays", 30, 21, 9, 0, CatalogueKey::Down, false, 21, 9, 0, 0},
    {"DownStopsAtLastEntryOnShortPage", 3, 1, 2, 0, CatalogueKey::Down, false, 1, 2, 0, 0},
    {"PageDown", 30, 1, 4, 0, CatalogueKey::PageDown, false, 11, 4, 0, 0},
    // The maximum is the entry count: entry 30 ends as the top row.
    {"PageDownStopsAtLastEntry", 30, 25, 0, 0, CatalogueKey::PageDown, false, 30, 0, 0, 0},
    {"ShiftDownIsPageDown", 30, 1, 4, 0, CatalogueKey::Down, true, 11, 4, 0, 0},
    {"PageUp", 30, 15, 4, 0, CatalogueKey::PageUp, false, 5, 4, 0, 0},
    {"PageUpStopsAtOne", 30, 4, 4, 0, CatalogueKey::PageUp, false, 1, 4, 0, 0},
    {"ShiftUpIsPageUp", 30, 4, 4, 0, CatalogueKey::Up, true, 1, 4, 0, 0},
    {"Home", 30, 17, 4, 0, CatalogueKey::Home, false, 1, 4, 0, 0},
    {"EndMovesCaretOntoLastEntry", 30, 1, 4, 0, CatalogueKey::End, false, 30, 0, 0, 0},
    {"Left", 30, 1, 0, 500, CatalogueKey::Left, false, 1, 0, 380, 0},
    {"LeftStopsAtZero", 30, 1, 0, 100, CatalogueKey::Left, false, 1, 0, 0, 0},
    {"Right", 30, 1, 0, 500, CatalogueKey::Right, false, 1, 0, 620, 0},
    {"RightStopsAtMaximum", 30, 1, 0, 950, CatalogueKey::Right, false, 1, 0, 1000, 0},
    {"ShiftLeft", 30, 1, 0, 1000, CatalogueKey::Left, true, 1, 0, 0, 0},
    {"ShiftRight", 30, 1, 0, 0, CatalogueKey::Right, true, 1, 0, 1000, 0},
    {"EnterDoesNothing", 30, 3, 3, 0, CatalogueKey::Enter, false, 3, 3, 0, 0},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture's helpers with GetParam, so each row of the table runs on a new program.
class CatalogueKeyTest : public CatalogueWindowTest,
                         public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CatalogueKeyTest, Acts) {
    const KeyCase& c = GetParam();
    int f = addData(c.entries);
    // The resize comes first because it clamps the caret row and the horizontal value to the new
    // size; run later, it could alter the state the case sets up.
    CatalogueResized(p, f, 10, 1000);
    view(f, c.top, c.caret);
    p.forms[f].hScrollValue = c.hValue;
    CatalogueFocused(p, f);

    // True means the key was taken, which holds even for the cases where nothing moves, such as
    // Enter or Shift with Tab.
    EXPECT_TRUE(CatalogueKeyDown(p, f, c.key, c.shift, false, false));

    const FormSlot& s = p.forms[f];
    EXPECT_EQ(s.topEntry, c.wantTop);
    EXPECT_EQ(s.caretRow, c.wantCaret);
    EXPECT_EQ(s.hScrollValue, c.wantH);
    // Looks at every entry, so a mark set on a neighbour, or on the entry the caret moved to,
    // fails as well.
    for (int i = 1; i <= s.entryCount(); ++i)
        EXPECT_EQ(s.mark(i), i == c.toggled ? MarkState::NewMark : MarkState::Unmarked) << i;
    EXPECT_EQ(s.newMarks, c.toggled ? 1 : 0);
    EXPECT_EQ(p.status.counters[0].toStdString(),
              counterText(s.caretEntry(), s.entryCount()).toStdString());
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, CatalogueKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueWindowTest, KeysWithCtrlOrAltAreLeftToTheMenus) {
    int f = addData(30);
    view(f, 5, 2);
    // The last two arguments are the modifiers. Either one makes the call return false and leaves
    // the view, the marks and the insert mode alone, with or without Shift.
    for (CatalogueKey k : {CatalogueKey::Space, CatalogueKey::Down, CatalogueKey::M,
                           CatalogueKey::Insert, CatalogueKey::End}) {
        EXPECT_FALSE(CatalogueKeyDown(p, f, k, false, true, false));
        EXPECT_FALSE(CatalogueKeyDown(p, f, k, false, false, true));
        EXPECT_FALSE(CatalogueKeyDown(p, f, k, true, true, false));
    }
    EXPECT_EQ(p.forms[f].topEntry, 5);
    EXPECT_EQ(p.forms[f].caretRow, 2);
    EXPECT_EQ(p.forms[f].newMarks, 0);
    EXPECT_TRUE(p.status.InsertMode);
    // An unknown key is refused even with no modifier held.
    EXPECT_FALSE(CatalogueKeyDown(p, f, CatalogueKey::Other, false, false, false));
}

TEST_F(CatalogueWindowTest, InsertTogglesTheInsertMode) {
    // The program starts in insert mode, so the first press shows overwrite and the second brings
    // insert back.
    int f = addData(3);
    EXPECT_TRUE(CatalogueKeyDown(p, f, CatalogueKey::Insert, false, false, false));
    EXPECT_EQ(p.status.insertModeText(), QStringLiteral("上書"));
    CatalogueKeyDown(p, f, CatalogueKey::Insert, false, false, false);
    EXPECT_EQ(p.status.insertModeText(), QStringLiteral("挿入"));
}

TEST_F(CatalogueWindowTest, KeysOnAnEmptyWindowKeepTheCaretOnRowZero) {
    // topEntry stays 1 although there is no entry 1: the scroll range starts at 1 even for an
    // empty window.
    int f = addData(0);
    for (CatalogueKey k : {CatalogueKey::Down, CatalogueKey::Space, CatalogueKey::End,
                           CatalogueKey::PageDown, CatalogueKey::Up})
        CatalogueKeyDown(p, f, k, false, false, false);
    EXPECT_EQ(p.forms[f].topEntry, 1);
    EXPECT_EQ(p.forms[f].caretRow, 0);
    EXPECT_EQ(p.forms.totals().newMarks, 0);
}

TEST_F(CatalogueWindowTest, RedrawKeepsTheCaretOnAnEntry) {
    int f = addData(3);
    // Row 7 would be entry 8 of 3; the redraw has to bring the caret back to row 2, the last
    // entry.
    view(f, 1, 7, 20);
    p.CurrentForm = f;
    // The frame counts repaints by window, and the window of slot f is found at f + 25.
    int before = frame.repaints[f + 25];
    RedrawCatalogue(p);
    EXPECT_EQ(p.forms[f].caretRow, 2);
    EXPECT_EQ(frame.repaints[f + 25], before + 1);

    // Entries removed below the top row: the top follows the shrunken scroll range.
    p.forms[f].topEntry = 3;
    // The higher index goes first, as removing entry 2 would make the old entry 3 the new entry 2.
    p.forms.removeEntry(f, 3);
    p.forms.removeEntry(f, 2);
    RedrawCatalogue(p);
    EXPECT_EQ(p.forms[f].topEntry, 1);
    EXPECT_EQ(p.forms[f].caretRow, 0);

    // With the last entry gone there is nothing for the caret to stand on, and it falls back to
    // row 0 under top 1.
    p.forms.removeEntry(f, 1);
    p.forms[f].caretRow = 4;
    RedrawCatalogue(p);
    EXPECT_EQ(p.forms[f].topEntry, 1);
    EXPECT_EQ(p.forms[f].caretRow, 0);
}

TEST_F(CatalogueWindowTest, ScrollingNearTheEndMovesTheCaretUpToTheLastEntry) {
    int f = addData(30);
    int g = addData(5, QStringLiteral("B.DAT"));
    view(f, 1, 5);
    p.CurrentForm = f;
    // Caret row 5 under top 28 would be entry 33 of 30, so the caret goes up to row 30 - 28 = 2.
    CatalogueScrolled(p, f, 28);
    EXPECT_EQ(p.forms[f].topEntry, 28);
    EXPECT_EQ(p.forms[f].caretRow, 2);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("   30/   30"));

    // Scrolling another window leaves CurrentForm and its counter alone.
    CatalogueScrolled(p, g, 3);
    // g is scrolled while f is current, so g takes the new top but the counter still speaks of f.
    EXPECT_EQ(p.CurrentForm, f);
    EXPECT_EQ(p.forms[g].topEntry, 3);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("   30/   30"));
}

TEST_F(CatalogueWindowTest, ShrinkingMovesTheCaretUpAndClampsTheHorizontalScroll) {
    int f = addData(30);
    // Starts with a large window, so that the next resize has to cut both the caret row and the
    // horizontal value.
    CatalogueResized(p, f, 20, 3000);
    view(f, 1, 10, 20);
    p.forms[f].hScrollValue = 2500;
    CatalogueFocused(p, f);

    // Four rows are numbered 0 to 3, so caret row 10 becomes 3, which is entry 4 under top 1; 2500
    // is cut to the new maximum of 1200.
    CatalogueResized(p, f, 4, 1200);
    EXPECT_EQ(p.forms[f].visibleRows, 4);
    EXPECT_EQ(p.forms[f].caretRow, 3);
    EXPECT_EQ(p.forms[f].hScrollValue, 1200);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    4/   30"));

    CatalogueResized(p, f, 0, -5); // at least one row, no negative range
    EXPECT_EQ(p.forms[f].visibleRows, 1);
    EXPECT_EQ(p.forms[f].caretRow, 0);
    EXPECT_EQ(p.forms[f].hScrollMax, 0);
    // 55 rows is the upper limit, whatever height is asked for.
    CatalogueResized(p, f, 80, 0);
    EXPECT_EQ(p.forms[f].visibleRows, 55);
}

TEST_F(CatalogueWindowTest, SizeRules) {
    // Inner height 3000, scroll bar 240, rows from 720, rows 180 high: 11 whole rows.
    EXPECT_EQ(catalogueVisibleRows(3000, 240, 720, 180), 11);
    // 500 - 240 - 720 is below zero, yet one row is still given.
    EXPECT_EQ(catalogueVisibleRows(500, 240, 720, 180), 1);
    EXPECT_EQ(catalogueVisibleRows(100000, 240, 720, 180), 55);
    // The full width is 15480. What does not fit can be scrolled, and a window wider than that
    // gives 0, not a negative range.
    EXPECT_EQ(catalogueHScrollMax(6000), 15480 - 6000);
    EXPECT_EQ(catalogueHScrollMax(20000), 0);
    // Slot 1 is not in use here, and its empty list still gives 1, the lowest top entry.
    EXPECT_EQ(catalogueScrollMax(p.forms[1]), 1);
}

TEST_F(CatalogueWindowTest, MouseMovesTheCaretOnlyOntoEntriesWithTheLeftButton) {
    int f = addData(3);
    int g = addData(30, QStringLiteral("B.DAT"));
    p.CurrentForm = g;
    view(f, 1, 0, 20);

    // The last argument says whether it was the left button; without it neither the caret nor
    // CurrentForm changes, and g stays current.
    CatalogueMousePressed(p, f, 2, false);
    EXPECT_EQ(p.forms[f].caretRow, 0);
    EXPECT_EQ(p.CurrentForm, g);

    CatalogueMousePressed(p, f, 2, true);
    EXPECT_EQ(p.CurrentForm, f);
    EXPECT_EQ(p.forms[f].caretRow, 2);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    3/    3"));

    // With three entries the rows that count are 0 to 2. Row 3 would be entry 4, and -1 lies above
    // the first row.
    CatalogueMousePressed(p, f, 3, true); // empty row
    CatalogueMousePressed(p, f, -1, true);
    EXPECT_EQ(p.forms[f].caretRow, 2);

    // A row below the whole rows that the window shows in part takes the caret too.
    view(g, 1, 0, 5);
    // Five whole rows are numbered 0 to 4, so row 5 is the one shown in part; it holds entry 6 and
    // is accepted.
    CatalogueMousePressed(p, g, 5, true);
    EXPECT_EQ(p.forms[g].caretRow, 5);
    // Row 55 would be entry 56 of 30, so the caret stays.
    CatalogueMousePressed(p, g, 55, true);
    EXPECT_EQ(p.forms[g].caretRow, 5);
}

TEST_F(CatalogueWindowTest, DoubleClickTogglesNewMarks) {
    int f = addData(3);
    int g = addData(2, QStringLiteral("B.DAT"));
    view(f, 1, 0);
    // Row 1 under top 1 is entry 2. The toggle also updates the slot's count, the totals, the
    // changed flag and the star in the caption.
    CatalogueDoubleClicked(p, f, 1);
    EXPECT_EQ(p.forms[f].mark(2), MarkState::NewMark);
    EXPECT_EQ(p.forms[f].newMarks, 1);
    EXPECT_EQ(p.forms.totals().newMarks, 1);
    EXPECT_TRUE(p.forms[f].changed);
    EXPECT_EQ(p.forms[f].windowCaption(), QStringLiteral("*NIFTY-Serve [A.DAT]"));
    // The counter shows the window's own new marks first and then those of all the windows.
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    1/    1"));
    EXPECT_FALSE(p.forms[g].changed);

    CatalogueDoubleClicked(p, f, 1);
    EXPECT_EQ(p.forms[f].mark(2), MarkState::Unmarked);
    EXPECT_EQ(p.forms.totals().newMarks, 0);
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    0/    0"));

    // An empty row below the last entry changes nothing.
    p.forms[f].changed = false;
    // changed was cleared just before, so a toggle on the empty row would show.
    CatalogueDoubleClicked(p, f, 3);
    EXPECT_FALSE(p.forms[f].changed);
    EXPECT_EQ(p.forms.totals().newMarks, 0);
}

TEST_F(CatalogueWindowTest, ToggleClearsAnExistingMark) {
    int f = addData(0);
    p.forms.appendEntry(f, QStringLiteral("marked"), MarkState::ExistingMark);
    p.forms.appendEntry(f, QStringLiteral("other"), MarkState::ExistingMark);
    p.CurrentForm = f;
    // An existing mark goes straight to unmarked, without passing through a new mark, and just one
    // of the two existing marks leaves the counts. ToggleMark takes a row of the current window,
    // not an entry number.
    ToggleMark(p, 0);
    EXPECT_EQ(p.forms[f].mark(1), MarkState::Unmarked);
    EXPECT_EQ(p.forms[f].existingMarks, 1);
    EXPECT_EQ(p.forms.totals().existingMarks, 1);
    EXPECT_EQ(p.forms.totals().newMarks, 0);
    EXPECT_EQ(p.status.counters[1], QStringLiteral("    1/    1"));
}

TEST_F(CatalogueWindowTest, ResultRowTogglesItsSourceEntry) {
    int src = addData(5);
    int other = addData(1, QStringLiteral("B.DAT"));
    int res = addResult(src, {4, 2});
    // One new mark in a third window makes the total differ from the source's own count: 2 in all
    // against 1 in src after the toggle.
    p.forms.changeMark(other, 1, MarkState::NewMark);
    p.forms[other].changed = false;
    CatalogueFocused(p, res);
    int srcRepaints = frame.repaints[src + 25];

    // Row 0 of the result is linked to source entry 4. The mark, the changed flag and the repaint
    // go to the source window, while the result stays current and unchanged.
    ToggleMark(p, 0);
    EXPECT_EQ(p.forms[src].mark(4), MarkState::NewMark);
    EXPECT_EQ(p.forms.shownMark(res, 1), MarkState::NewMark);
    EXPECT_EQ(p.forms[src].newMarks, 1);
    EXPECT_EQ(p.forms.totals().newMarks, 2);
    EXPECT_TRUE(p.forms[src].changed);
    EXPECT_FALSE(p.forms[res].changed);
    EXPECT_GT(frame.repaints[src + 25], srcRepaints);
    EXPECT_EQ(p.CurrentForm, res);
    // A result window has no mark count of its own, so "?" stands before the total.
    EXPECT_EQ(p.status.counters[1], QStringLiteral("    ?/    0"));
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    ?/    2"));

    ToggleMark(p, 0);
    EXPECT_EQ(p.forms[src].mark(4), MarkState::Unmarked);
    EXPECT_EQ(p.forms.totals().newMarks, 1);
}

TEST_F(CatalogueWindowTest, ResultRowWithAStaleLinkChangesNothing) {
    int src = addData(5);
    int res = addResult(src, {3, 5});
    // The source entry was replaced, then the source file closed.
    p.forms.replaceEntry(src, 3, QStringLiteral("changed"), MarkState::Unmarked);
    p.forms[src].changed = false;
    p.CurrentForm = res;
    // Entry 3 still exists, but replacing it broke the link, so the toggle must not mark the new
    // text.
    ToggleMark(p, 0);
    EXPECT_EQ(p.forms[src].newMarks, 0);
    EXPECT_FALSE(p.forms[src].changed);

    // The second row's link to entry 5 still holds and shows the mark, until the slot is freed.
    p.forms.changeMark(src, 5, MarkState::ExistingMark);
    EXPECT_EQ(p.forms.shownMark(res, 2), MarkState::ExistingMark);
    p.forms.freeSlot(src);
    EXPECT_EQ(p.forms.shownMark(res, 2), MarkState::Unmarked);
    // The link now leads to a freed slot. The totals are zero because freeing the slot also took
    // its existing mark out of them.
    ToggleMark(p, 1);
    EXPECT_EQ(p.forms.totals().newMarks, 0);
    EXPECT_EQ(p.forms.totals().existingMarks, 0);
    EXPECT_FALSE(p.forms[res].changed);
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    ?/    0"));
}

TEST_F(CatalogueWindowTest, FocusSetsCurrentFormAndTheCounters) {
    int f = addData(12);
    int res = addResult(f, {1});
    p.forms.changeMark(f, 2, MarkState::ExistingMark);
    p.forms.changeMark(f, 3, MarkState::NewMark);
    view(f, 5, 2);

    CatalogueFocused(p, f);
    EXPECT_EQ(p.CurrentForm, f);
    // Top 5 and caret row 2 give entry 7 of 12. The three counters are position, existing marks
    // and new marks.
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    7/   12"));
    EXPECT_EQ(p.status.counters[1], QStringLiteral("    1/    1"));
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    1/    1"));

    CatalogueFocused(p, res);
    EXPECT_EQ(p.CurrentForm, res);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    1/    1"));
    EXPECT_EQ(p.status.counters[1], QStringLiteral("    ?/    1"));
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    ?/    1"));
}

TEST_F(CatalogueWindowTest, CopyCaretLine) {
    int f = addData(2);
    int res = addResult(f, {2});
    platform.clipboard = QStringLiteral("before");

    // A result row is copied whole, with its padded command in front.
    p.CurrentForm = res;
    CopyCaretLine(p);
    EXPECT_EQ(platform.clipboard, QStringLiteral("FGAL/3          entry 2"));

    p.CurrentForm = f;
    view(f, 1, 1);
    CopyCaretLine(p);
    EXPECT_EQ(platform.clipboard, QStringLiteral("entry 2"));

    // An empty caret line leaves the clipboard as it was.
    platform.clipboard = QStringLiteral("before");
    // Three cases in turn must leave the clipboard alone: an empty entry under the caret, a window
    // with no entries, and no current window, which is CurrentForm 0.
    p.forms.replaceEntry(f, 2, QString(), MarkState::Unmarked);
    CopyCaretLine(p);
    int empty = addData(0, QStringLiteral("C.DAT"));
    p.CurrentForm = empty;
    CopyCaretLine(p);
    p.CurrentForm = 0;
    CopyCaretLine(p);
    EXPECT_EQ(platform.clipboard, QStringLiteral("before"));
}

TEST_F(CatalogueWindowTest, HeaderLines) {
    int f = addData(1);
    int res = addResult(f, {1});
    EXPECT_EQ(CatalogueHeaderLine(p, f, 0), QStringLiteral("フォーラム"));
    EXPECT_EQ(CatalogueHeaderLine(p, f, 1), QStringLiteral("ライブラリ"));
    EXPECT_EQ(CatalogueHeaderLine(p, f, 2), p.nets[1].columnCaption);
    // The added heading fills the 16 columns of the command that stands before each result entry:
    // four full-width characters take 8 and the blanks another 8, so the net's own headings stay
    // above their columns.
    EXPECT_EQ(CatalogueHeaderLine(p, res, 2),
              QStringLiteral("コマンド        ") + p.nets[1].columnCaption);
    // Net 0 has no column heading, so the line comes back empty.
    p.forms[f].net = 0;
    EXPECT_EQ(CatalogueHeaderLine(p, f, 2), QString());
}

TEST_F(CatalogueWindowTest, LoadStartsAtTheTopAndMovingTheMouseClearsTheHint) {
    int f = addData(30);
    view(f, 12, 4);
    p.forms[f].hScrollValue = 600;
    // Loading again into a scrolled window must reset the top, the caret and the horizontal value
    // together.
    CatalogueLoaded(p, f);
    EXPECT_EQ(p.forms[f].topEntry, 1);
    EXPECT_EQ(p.forms[f].caretRow, 0);
    EXPECT_EQ(p.forms[f].hScrollValue, 0);

    p.status.hint = QStringLiteral("ヒント");
    p.status.tipVisible = true;
    CatalogueMouseMoved(p);
    EXPECT_TRUE(p.status.hint.isEmpty());
    EXPECT_FALSE(p.status.tipVisible);

    // The answer depends on the ChildWindow option, which is off at the start, so a window opens
    // maximised until it is set.
    EXPECT_TRUE(CatalogueOpensMaximised(p));
    p.settings.options.ChildWindow = true;
    EXPECT_FALSE(CatalogueOpensMaximised(p));
}

} // namespace
