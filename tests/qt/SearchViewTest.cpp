// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/SearchDialogView.h"
#include "qt/views/SearchProgressView.h"

#include "WindowHelpers.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"
#include "search/Search.h"
#include "search/SearchDialog.h"
#include "search/SearchRun.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Drives the search dialog and the progress window through their widgets, with fakes in place of
// the platform and the frame. The dialog tests pass a SearchRequest through SearchDialog and its
// view, then look at what the request holds afterwards. The run tests fill the forms with addData,
// load a SearchRun and let the view's exec() carry it to its end.
class SearchViewTest : public ::testing::Test {
protected:
    SearchViewTest() { p.setFrame(&frame); }

    // Fills one free data slot with identical entries directly, without opening a file, so the
    // size of a search is set by the caller.
    void addData(int entries) {
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
        s.net = 1;
        s.Command = QStringLiteral("FGAL/3");
        for (int i = 0; i < entries; ++i)
            p.forms.appendEntry(
                f, QStringLiteral("   1  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士"));
        // No open routine runs here, so the count of open data is raised by hand.
        ++p.forms.OpenDataCount;
    }

    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    // Declared after platform and frame: it is built from the one, points to the other, and is
    // destroyed before both.
    Program p{platform};
};

TEST_F(SearchViewTest, DialogShowsTheFramesOfItsKindAndKeepsARefusedInput) {
    SearchRequest r;
    r.SearchMode = SizeField;
    SearchDialog d(p, r);
    d.load();
    SearchDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("サイズ検索"));
    EXPECT_FALSE(view.frame(1)->isVisible());
    EXPECT_TRUE(view.frame(3)->isVisible());
    EXPECT_TRUE(view.frame(4)->isVisible());
    EXPECT_EQ(view.option(1)->text(), QStringLiteral("以下(&D)"));
    EXPECT_TRUE(view.option(0)->isChecked());

    // Zero is refused as not positive: one message appears, and the dialog stays open with the
    // text as typed.
    test::type(view.text2(), QStringLiteral("0"));
    view.okButton()->click();
    EXPECT_EQ(platform.messageTexts(),
              QStringList{QStringLiteral("データが不正です。正整数を入力してください。")});
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.text2()->text(), QStringLiteral("0"));

    // Esc from an option button cancels.
    test::key(view.option(1), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    // Cancelling leaves the request's mode as it was passed in.
    EXPECT_EQ(r.SearchMode, SizeField);
}

TEST_F(SearchViewTest, DialogOkLeavesTheModeOfTheChosenOption) {
    SearchRequest r;
    r.SearchMode = DateField;
    SearchDialog d(p, r);
    d.load();
    SearchDialogView view(p, d);
    view.show();
    test::type(view.text3(), QStringLiteral("96/03/31"));
    view.option(1)->click();
    view.okButton()->click();
    EXPECT_FALSE(view.isVisible());
    // OK replaces the DateField the request came with by the mode for option 1, and the typed date
    // becomes the first criterion.
    EXPECT_EQ(r.SearchMode, 23);
    EXPECT_EQ(r.SearchCriteria[0], QStringLiteral("96/03/31"));
}

TEST_F(SearchViewTest, TheStopButtonAsksAndEndsTheRun) {
    for (int i = 0; i < 5; ++i)
        addData(10000);
    SearchRequest r;
    r.SearchMode = 11;
    r.SearchCriteria[0] = QStringLiteral("none of these");
    SearchRun run(p, r);
    run.load();
    SearchProgressView view(p, run);
    // Pressed before the first tick: the first tick asks, whatever the speed of the machine.
    view.stopButton()->click();
    // The reply has to be in place before exec(), which returns only when the window is done.
    platform.answer(Answer::Yes, QStringLiteral("検索を中止してもいいですか？"));
    view.exec();
    EXPECT_TRUE(run.ended());
    // The question comes ahead of the first entry, so a Yes leaves none of the 50000 processed.
    EXPECT_EQ(run.processed, 0);
    EXPECT_EQ(platform.messageTexts(), QStringList{QStringLiteral("検索を中止してもいいですか？")});
    EXPECT_EQ(view.label(3)->text(), QStringLiteral("検索条件:  none of these"));
}

TEST_F(SearchViewTest, TheCloseBoxKeepsWhatWasFound) {
    // 10000 entries here and 19 times 10000 below make 200000, enough that the 25 ticks are not
    // meant to finish the run.
    addData(200000 / 20);
    for (int i = 0; i < 19; ++i)
        addData(10000);
    SearchRequest r;
    r.SearchMode = 12;
    r.SearchCriteria[0] = QStringLiteral("GBB");
    SearchRun run(p, r);
    run.load();
    SearchProgressView view(p, run);
    // A few ticks, then the close box.
    for (int i = 0; i < 25; ++i)
        run.tick();
    // The timer fires only once exec() runs its event loop, so the close reaches a window that is
    // already executing.
    QTimer::singleShot(0, &view, [&] { view.close(); });
    view.exec();
    EXPECT_TRUE(run.ended());
    EXPECT_TRUE(run.hitsKept());
    // Unlike the stop button, closing the window asks nothing.
    EXPECT_TRUE(platform.shown.empty());
    EXPECT_GT(run.hits, 0);
}

} // namespace
} // namespace kestrin
