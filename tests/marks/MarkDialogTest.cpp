// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/MarkDialog.h"

#include "frame/DialogCommand.h"

#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using M = MarkState;

// Plays a user's clicks on MarkDialog without a real window and checks what reaches the forms. A
// test fills form slots in a Program built on a fake platform and frame, sets CurrentForm, then
// constructs the dialog and calls load(), which takes its scope from that form. onScope, onFrom
// and onTo then stand for the choices, and onOk or onCancel ends the dialog. Results are read from
// the dialog's public fields, the forms' counters and changed flags, and the repaints and sounds
// that the fakes record.
class MarkDialogTest : public ::testing::Test {
protected:
    MarkDialogTest() { p.setFrame(&frame); }

    // A data file with the given marks, in use, with a window.
    void addFile(int form, const std::vector<M>& marks) {
        FormSlot& s = p.forms[form];
        s.caption = QStringLiteral("NIFTY-Serve [F%1.DAT]").arg(form);
        s.net = 1;
        // Captions count from 1. The mark counters are not set here, so the numbers the tests
        // expect rest on what appendEntry records for each mark.
        for (size_t i = 0; i < marks.size(); ++i)
            p.forms.appendEntry(form, QStringLiteral("%1 entry").arg(i + 1), marks[i]);
        // No file is opened, so the count of open data files is raised by hand.
        ++p.forms.OpenDataCount;
    }
    // Callers pass a negative form number, which is how result windows are told from data files.
    // The slot gets no entries and counts in OpenResultCount instead.
    void addResult(int form) {
        p.forms[form].caption = QStringLiteral("NIFTY-Serve [検索結果]");
        ++p.forms.OpenResultCount;
    }

    // Members are built in the order they are declared. p takes fake in its initialiser, so it
    // must come after it; being last, it is also destroyed first, while both fakes still exist.
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

// 10 entries: 5 unmarked, 3 existing, 2 new.
const std::vector<M> kTen = {M::Unmarked,     M::ExistingMark, M::NewMark,  M::Unmarked,
                             M::ExistingMark, M::Unmarked,     M::Unmarked, M::NewMark,
                             M::ExistingMark, M::Unmarked};

TEST_F(MarkDialogTest, LoadShowsTheCountsOfTheActiveFileBeforeAndAfter) {
    addFile(1, kTen);
    addFile(2, {M::NewMark, M::NewMark});
    p.CurrentForm = 1;
    MarkDialog d(p);
    d.load();
    EXPECT_EQ(d.scope, 1);
    EXPECT_TRUE(d.thisFormEnabled);
    // The default change is existing (1) to unmarked (0). The right column is a forecast: 5 + 3 =
    // 8 unmarked, 0 existing, and the 2 new marks untouched.
    EXPECT_EQ(d.from, 1);
    EXPECT_EQ(d.to, 0);
    EXPECT_EQ(d.fromCaptions[0], QStringLiteral("未マーク (5個)"));
    EXPECT_EQ(d.fromCaptions[1], QStringLiteral("既在マーク (3個)"));
    EXPECT_EQ(d.fromCaptions[2], QStringLiteral("新規マーク (2個)"));
    EXPECT_EQ(d.toCaptions[0], QStringLiteral("未マーク (8個)"));
    EXPECT_EQ(d.toCaptions[1], QStringLiteral("既在マーク (0個)"));
    EXPECT_EQ(d.toCaptions[2], QStringLiteral("新規マーク (2個)"));
    // The target equal to the source is the one that is disabled.
    EXPECT_EQ(d.toEnabled, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(d.markColours[1], 0x00FF0000);
    EXPECT_EQ(d.markColours[2], 0x000000FF);

    // Switching the scope updates both columns.
    d.onScope(0);
    // Scope 0 adds up both files: 2 + 2 = 4 new marks. The second file has no unmarked or existing
    // entries, so the forecast of 8 unmarked does not move.
    EXPECT_EQ(d.fromCaptions[2], QStringLiteral("新規マーク (4個)"));
    EXPECT_EQ(d.toCaptions[0], QStringLiteral("未マーク (8個)"));
    EXPECT_EQ(d.toCaptions[2], QStringLiteral("新規マーク (4個)"));
}

TEST_F(MarkDialogTest, ChoosingFromPicksAndDisablesTheTargets) {
    addFile(1, kTen);
    p.CurrentForm = 1;
    MarkDialog d(p);
    d.load();
    // With new as the source, target 0 remains chosen and its forecast becomes 5 + 2 = 7.
    d.onFrom(2);
    EXPECT_EQ(d.to, 0);
    EXPECT_EQ(d.toEnabled, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(d.toCaptions[0], QStringLiteral("未マーク (7個)"));
    d.onTo(2); // disabled: nothing happens
    EXPECT_EQ(d.to, 0);
    d.onTo(1);
    EXPECT_EQ(d.toCaptions[1], QStringLiteral("既在マーク (5個)"));
    EXPECT_EQ(d.toCaptions[2], QStringLiteral("新規マーク (0個)"));
    // Target 1 is still allowed with source 0, so it stays; its forecast is 3 + 5 = 8.
    d.onFrom(0);
    EXPECT_EQ(d.to, 1);
    EXPECT_EQ(d.toEnabled, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(d.toCaptions[1], QStringLiteral("既在マーク (8個)"));
}

TEST_F(MarkDialogTest, AResultWindowForcesAllForms) {
    addFile(1, kTen);
    addResult(-1);
    p.CurrentForm = -1;
    MarkDialog d(p);
    d.load();
    EXPECT_EQ(d.scope, 0);
    EXPECT_FALSE(d.thisFormEnabled);
    // A result window has no scope of its own, so the request for scope 1 is refused and 0 stays.
    d.onScope(1);
    EXPECT_EQ(d.scope, 0);
}

TEST_F(MarkDialogTest, NewToExistingInAllFilesKeepsEveryCounterAndMarksOnlyChangedFiles) {
    addFile(1, kTen);
    addFile(2, {M::ExistingMark, M::Unmarked});
    addFile(3, {M::NewMark, M::NewMark, M::NewMark});
    addResult(-2);
    p.CurrentForm = 2;
    MarkDialog d(p);
    d.load();
    d.onScope(0);
    d.onFrom(2);
    d.onTo(1);
    p.settings.soundFiles[MarkChange] = QStringLiteral("/x/mark.wav");
    d.onOk();
    EXPECT_TRUE(d.ended() && d.accepted());
    EXPECT_EQ(p.forms.totals().newMarks, 0);
    // 3 + 1 were existing marks before; 2 + 3 are the converted new marks of files 1 and 3.
    EXPECT_EQ(p.forms.totals().existingMarks, 3 + 1 + 2 + 3);
    EXPECT_EQ(p.forms[1].newMarks, 0);
    EXPECT_EQ(p.forms[1].existingMarks, 5);
    EXPECT_EQ(p.forms[3].existingMarks, 3);
    EXPECT_TRUE(p.forms[1].changed);
    // File 2 has no new mark, so nothing in it changes and it needs no saving.
    EXPECT_FALSE(p.forms[2].changed);
    EXPECT_TRUE(p.forms[3].changed);
    EXPECT_EQ(p.forms[3].mark(2), M::ExistingMark);
    // Every data window and the result window were redrawn; the current form is kept.
    EXPECT_GT(frame.repaints[1 + 25], 0);
    EXPECT_GT(frame.repaints[2 + 25], 0);
    EXPECT_GT(frame.repaints[-2 + 25], 0);
    EXPECT_EQ(p.CurrentForm, 2);
    EXPECT_EQ(fake.sounds, QStringList{QStringLiteral("/x/mark.wav")});
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    0/    0"));
}

TEST_F(MarkDialogTest, ThisFormChangesOnlyTheActiveFile) {
    addFile(1, kTen);
    addFile(2, kTen);
    p.CurrentForm = 2;
    MarkDialog d(p);
    d.load();
    d.onOk(); // existing to unmarked
    EXPECT_EQ(p.forms[2].existingMarks, 0);
    EXPECT_EQ(p.forms[1].existingMarks, 3);
    // Of 3 + 3 existing marks, the 3 in file 1 remain. The 20 entries are all still there, since
    // only marks change.
    EXPECT_EQ(p.forms.totals().existingMarks, 3);
    EXPECT_EQ(p.forms.totals().entryCount, 20);
    EXPECT_FALSE(p.forms[1].changed);
}

// The default change looks for existing marks and this file has none. OK still ends the dialog and
// plays the sound, but the file is not flagged as changed.
TEST_F(MarkDialogTest, AChangeThatMatchesNothingClosesWithTheSoundAndNoCaption) {
    addFile(1, {M::Unmarked, M::NewMark});
    p.CurrentForm = 1;
    p.settings.soundFiles[MarkChange] = QStringLiteral("/x/mark.wav");
    MarkDialog d(p);
    d.load();
    d.onOk();
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(p.forms[1].changed);
    EXPECT_EQ(fake.sounds.size(), 1);
}

TEST_F(MarkDialogTest, CommandNeedsADataFileAndCancelChangesNothing) {
    int shown = 0;
    // The fake frame calls this in place of showing the dialog, so the choices and the cancel
    // happen inside the command.
    frame.onMark = [&](MarkDialog& d) {
        ++shown;
        d.onFrom(0);
        d.onCancel();
    };
    // No data file is open yet, so the command returns without reaching the callback.
    DataFilesDialogCommand<MarkDialog>(p);
    EXPECT_EQ(shown, 0);
    addFile(1, kTen);
    p.CurrentForm = 1;
    DataFilesDialogCommand<MarkDialog>(p);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(p.forms[1].existingMarks, 3);
    EXPECT_FALSE(p.forms[1].changed);
}

} // namespace
} // namespace kestrin
