// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's logic calls back into its view for what changes outside the view's handlers; a
// view that has closed must no longer be reached that way.
#include "qt/views/SearchProgressView.h"
#include "qt/views/SoundDialogView.h"

#include "prefs/SoundDialog.h"
#include "program/Program.h"
#include "search/SearchRun.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class ViewCallbacksTest : public ::testing::Test {
protected:
    ViewCallbacksTest() {
        p.setFrame(&frame);
        dir.write(QStringLiteral("data/sounds/media/chord.wav"), "RIFF");
        qputenv("KESTRIN_DATA", dir.file(QStringLiteral("data")).toUtf8());
    }
    ~ViewCallbacksTest() override { qunsetenv("KESTRIN_DATA"); }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(ViewCallbacksTest, APreviewEndingAfterItsViewClosedReachesNoView) {
    p.settings.soundFiles[2] = QStringLiteral("media/chord.wav");
    SoundDialog d(p);
    d.load();
    {
        SoundDialogView view(p, d);
        view.eventList()->setCurrentRow(2);
        view.playButton()->click();
        ASSERT_TRUE(d.previewPending);
        EXPECT_TRUE(d.changed);
    }
    EXPECT_FALSE(d.changed) << "the view clears what it set";
    fake.fireTimers(100); // the preview still plays and ends
    EXPECT_EQ(fake.sounds.size(), 1);
    EXPECT_FALSE(d.previewPending);
    EXPECT_TRUE(d.playShown);
}

TEST_F(ViewCallbacksTest, ASearchRunGoingOnAfterItsWindowClosedReachesNoWindow) {
    const int f = p.forms.freeDataSlot();
    p.forms[f].caption = QStringLiteral("NIFTY-Serve [A.DAT]");
    p.forms[f].net = 1;
    for (int i = 0; i < 300; ++i)
        p.forms.appendEntry(
            f, QStringLiteral("   1  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士"));
    ++p.forms.OpenDataCount;
    SearchRequest r;
    r.SearchMode = 12;
    r.SearchCriteria[0] = QStringLiteral("GBB");
    SearchRun run(p, r);
    run.load();
    {
        SearchProgressView view(p, run);
        EXPECT_TRUE(run.changed);
    }
    EXPECT_FALSE(run.changed) << "the window clears what it set";
    run.runToEnd(); // hits and percentages change what a window would show
    EXPECT_EQ(run.hits, 300);
}

} // namespace
} // namespace kestrin
