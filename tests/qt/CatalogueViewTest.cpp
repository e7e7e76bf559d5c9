// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/CatalogueView.h"

#include "catalogue/CatalogueWindow.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace kestrin;
using kestrin::test::FakePlatform;

namespace {

// Hands catalogueChanged to the views the way the main window does.
class ViewFrame : public Frame {
public:
    // A form without a registered view is passed over. Looking it up with find matters: indexing
    // the map would insert a null pointer for that form.
    void catalogueChanged(int form) override {
        if (auto it = views.find(form); it != views.end())
            it->second->refresh();
    }
    // Keyed by form number. The pointers are not owned, so an entry must go before its view does
    // if a change could still be reported for that form.
    std::map<int, CatalogueView*> views;
};

class CatalogueViewTest : public ::testing::Test {
protected:
    // Fills a free slot directly instead of opening a file, and returns its number. That is why
    // OpenDataCount is raised by hand. Entries are numbered from 1, and n is the total the tests
    // later see in the counters.
    int addData(int n) {
        int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
        s.net = 1;
        s.Msg1 = QStringLiteral("フォーラム");
        s.Msg2 = QStringLiteral("ライブラリ");
        for (int i = 1; i <= n; ++i)
            p.forms.appendEntry(f, QStringLiteral("%1 データ &%1").arg(i, 4));
        ++p.forms.OpenDataCount;
        return f;
    }

    // Makes the form current and registers its view with the frame, so that changes reach it
    // through catalogueChanged. The returned reference stays good when a later call grows the
    // vector, since only the unique_ptrs move, not the views.
    CatalogueView& show(int f, QSize size = QSize(600, 400)) {
        p.CurrentForm = f;
        views.push_back(std::make_unique<CatalogueView>(p, f));
        CatalogueView& v = *views.back();
        frame.views[f] = &v;
        v.resize(size);
        v.show();
        return v;
    }

    static QScrollBar* vbar(CatalogueView& v) {
        return v.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    }

    // Whether any pixel of the row is plainly red (the new-mark colour).
    static bool rowHasRed(const QImage& img, const QRect& row) {
        // A row may reach beyond the grabbed image, so only the part inside it is read.
        QRect r = row.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                QColor c = img.pixelColor(x, y);
                // White fails on green and blue, and the caret's grey (192, 192, 192) fails on
                // red, so neither background counts as red.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // views go while the Program they refer to still exists, and the Program goes before its frame
    // and platform.
    FakePlatform platform;
    ViewFrame frame;
    Program p{platform, &frame};
    std::vector<std::unique_ptr<CatalogueView>> views;
};

TEST_F(CatalogueViewTest, DoubleClickTurnsTheRowRedAndMovesTheCounters) {
    int f = addData(30);
    CatalogueView& v = show(f);
    QRect row2 = v.rowRect(2);

    QTest::mouseDClick(&v, Qt::LeftButton, {}, QPoint(row2.left() + 20, row2.center().y()));
    // Rows count from 0 and entries from 1: with topEntry 1, row 2 shows entry 1 + 2 = 3.
    EXPECT_EQ(p.forms[f].mark(3), MarkState::NewMark);
    EXPECT_EQ(p.forms[f].caretRow, 2);
    EXPECT_EQ(p.status.counters[2], QStringLiteral("    1/    1"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("*NIFTY-Serve [A.DAT]"));

    QImage img = v.grab().toImage();
    EXPECT_TRUE(rowHasRed(img, row2));
    // The neighbouring row must stay free of red, so the colour is shown to belong to the marked
    // row alone.
    EXPECT_FALSE(rowHasRed(img, v.rowRect(3)));

    // A right-button press does not move the caret.
    QTest::mousePress(&v, Qt::RightButton, {}, v.rowRect(5).topLeft() + QPoint(20, 2));
    EXPECT_EQ(p.forms[f].caretRow, 2);
}

TEST_F(CatalogueViewTest, KeysMoveTheCaretAndScroll) {
    int f = addData(60);
    CatalogueView& v = show(f);
    int page = p.forms[f].visibleRows;
    // These bounds keep the key presses below clear of the edges: the caret goes down to row 4
    // without scrolling, and one page down from entry 1 does not run into the end of the 60
    // entries.
    ASSERT_GT(page, 5);
    ASSERT_LT(page, 55);
    EXPECT_EQ(vbar(v)->minimum(), 1);
    EXPECT_EQ(vbar(v)->maximum(), 60);
    EXPECT_EQ(vbar(v)->pageStep(), page);

    QTest::keyClick(&v, Qt::Key_Down);
    QTest::keyClick(&v, Qt::Key_Down);
    EXPECT_EQ(p.forms[f].caretRow, 2);
    QTest::keyClick(&v, Qt::Key_PageDown);
    EXPECT_EQ(p.forms[f].topEntry, 1 + page);
    EXPECT_EQ(vbar(v)->value(), 1 + page);
    // Shift with Up goes back a whole page, from 1 + page to 1. The caret is expected on row 2
    // still, which makes entry 3 the first one marked below.
    QTest::keyClick(&v, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(p.forms[f].topEntry, 1);

    // Tab marks instead of moving the focus; so do the ":" / "*" key and the keypad "*".
    QTest::keyClick(&v, Qt::Key_Tab);
    QTest::keyClick(&v, Qt::Key_Down);
    QTest::keyClick(&v, Qt::Key_Colon);
    QTest::keyClick(&v, Qt::Key_Down);
    QTest::keyClick(&v, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(p.forms[f].mark(3), MarkState::NewMark);
    EXPECT_EQ(p.forms[f].mark(4), MarkState::NewMark);
    EXPECT_EQ(p.forms[f].mark(5), MarkState::NewMark);
    EXPECT_EQ(p.forms[f].newMarks, 3);

    // With Ctrl held the window does nothing.
    QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(p.forms[f].topEntry, 1);
    QTest::keyClick(&v, Qt::Key_End);
    // End puts the last entry at the top of the window with the caret on it, which is why the
    // scroll bar's maximum is 60 and not 60 less a page.
    EXPECT_EQ(p.forms[f].topEntry, 60);
    EXPECT_EQ(p.forms[f].caretRow, 0);

    // Dragging the scroll bar scrolls too.
    vbar(v)->setValue(20);
    EXPECT_EQ(p.forms[f].topEntry, 20);
}

TEST_F(CatalogueViewTest, WheelScrollsAndStopsAtTheEnds) {
    int f = addData(60);
    CatalogueView& v = show(f);
    // Only the angle is given, with an empty pixel distance, as from a plain mouse wheel. One
    // notch is 120, positive when turned towards the top of the list.
    auto wheel = [&](int dy) {
        QPointF at = v.rowRect(1).center();
        QWheelEvent e(at, v.mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&v, &e);
    };
    wheel(120); // already at the top
    EXPECT_EQ(p.forms[f].topEntry, 1);
    wheel(-120);
    // How many lines a notch scrolls is left open; only the direction is checked.
    EXPECT_GT(p.forms[f].topEntry, 1);
}

TEST_F(CatalogueViewTest, CaretRowIsGrey) {
    int f = addData(30);
    CatalogueView& v = show(f);
    QTest::keyClick(&v, Qt::Key_Down);

    QImage img = v.grab().toImage();
    // Far right of the short entry texts, left of the scroll bar.
    auto at = [&](int row) {
        QRect r = v.rowRect(row);
        return img.pixelColor(400, r.center().y());
    };
    EXPECT_EQ(at(1), QColor(192, 192, 192));
    EXPECT_EQ(at(0), QColor(Qt::white));
    EXPECT_EQ(at(2), QColor(Qt::white));
}

TEST_F(CatalogueViewTest, ColumnsOfHalfAndFullWidthTextLineUp) {
    // At 11 points a half-width character is a fraction of a pixel wide: only float metrics
    // keep twenty of them as wide as ten full-width ones.
    p.settings.ChildFont.size = 11;
    int f = p.forms.freeDataSlot();
    FormSlot& s = p.forms[f];
    s.caption = QStringLiteral("ゆいNET [A.DAT]");
    s.net = 4;
    // Each line has text worth twenty half-width characters before its closing block: twenty
    // half-width, ten full-width, or ten half-width and five full-width. The blocks should
    // therefore end at the same x.
    for (const char* line : {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ■", "あいうえおかきくけこ■",
                             "abcdefghij0123456789■", "ｱｲｳｴｵｶｷｸｹｺあいうえお■"})
        p.forms.appendEntry(f, QString::fromUtf8(line));
    ++p.forms.OpenDataCount;
    CatalogueView& v = show(f, QSize(800, 300));

    QImage img = v.grab().toImage();
    // Finds the right edge of the closing block. The limit of 100 leaves out the caret row's grey,
    // whose lightness is 192. A row with no dark pixel gives -1.
    auto rightmostDark = [&](int row) {
        QRect r = v.rowRect(row).intersected(img.rect());
        int right = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y).lightness() < 100)
                    right = std::max(right, x);
        return right;
    };
    const int end = rightmostDark(1);
    // Makes sure text was really drawn; otherwise every row could give -1 and the comparison below
    // would pass on an empty picture.
    ASSERT_GT(end, v.rowRect(1).left() + 100);
    for (int row : {0, 2, 3})
        EXPECT_NEAR(rightmostDark(row), end, 1) << "row " << row;
    // The caret row is grey behind its text.
    EXPECT_EQ(img.pixelColor(end + 40, v.rowRect(0).center().y()), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(end + 40, v.rowRect(1).center().y()), QColor(Qt::white));
}

TEST_F(CatalogueViewTest, PressingAPartlyShownRowPutsTheCaretThere) {
    int f = addData(30);
    CatalogueView& v = show(f);
    int hbar = v.findChild<QScrollBar*>(QStringLiteral("HScroll1"))->sizeHint().height();
    // Three row heights above the rows, four whole rows, half a row, and the horizontal scroll
    // bar. The fifth row, number 4, is thus only partly shown, and visibleRows leaves it out.
    v.resize(600, 3 * v.rowHeight() + 4 * v.rowHeight() + v.rowHeight() / 2 + hbar);
    ASSERT_EQ(p.forms[f].visibleRows, 4);

    QRect row4 = v.rowRect(4);
    // Two pixels below the row's top edge, to land in the part that is shown.
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(row4.left() + 20, row4.top() + 2));
    EXPECT_EQ(p.forms[f].caretRow, 4);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    5/   30"));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(row4.left() + 20, row4.top() + 2));

    // Down from there scrolls by one line and keeps the caret on its row.
    QTest::keyClick(&v, Qt::Key_Down);
    // The caret stays on row 4 while the top moves from 1 to 2, so it goes from entry 5 to entry
    // 6.
    EXPECT_EQ(p.forms[f].topEntry, 2);
    EXPECT_EQ(p.forms[f].caretRow, 4);
}

TEST_F(CatalogueViewTest, ShrinkingMovesTheCaretUpAndTheWindowScrollsSideways) {
    int f = addData(30);
    CatalogueView& v = show(f);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&v, Qt::Key_Down);
    ASSERT_EQ(p.forms[f].caretRow, 10);

    int rowsTop = 3 * v.rowHeight();
    int hbar = v.findChild<QScrollBar*>(QStringLiteral("HScroll1"))->sizeHint().height();
    // Room for four whole rows, so the caret on row 10 has to come up to the last of them, row 3.
    v.resize(600, rowsTop + 4 * v.rowHeight() + hbar + 2);
    EXPECT_EQ(p.forms[f].visibleRows, 4);
    EXPECT_EQ(p.forms[f].caretRow, 3);
    // Scroll values are in twips, 15 to a pixel: 15480 - 9000 leaves 6480 to scroll.
    EXPECT_EQ(p.forms[f].hScrollMax, 15480 - 600 * 15);

    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(p.forms[f].hScrollValue, 1200);
    // 1200 twips are 80 pixels, so the rows' left edge moves from 8 to -72.
    EXPECT_EQ(v.rowRect(0).left(), 8 - 80);

    v.resize(1200, 400);
    // 1200 pixels are 18000 twips, more than the 15480 needed, so there is nothing left to scroll
    // and the old offset must return to 0.
    EXPECT_EQ(p.forms[f].hScrollMax, 0);
    EXPECT_EQ(p.forms[f].hScrollValue, 0);
}

TEST_F(CatalogueViewTest, FocusMakesTheWindowCurrentAndCloseIsAskedFor) {
    int f = addData(3);
    int g = addData(5);
    CatalogueView& vf = show(f);
    show(g);
    EXPECT_EQ(p.forms[g].caretRow, 0);

    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    // Sent directly, so the test does not depend on the window system handing over the focus.
    QCoreApplication::sendEvent(&vf, &in);
    EXPECT_EQ(p.CurrentForm, f);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    1/    3"));

    QSignalSpy spy(&vf, &CatalogueView::closeRequested);
    // The view refuses to close and emits closeRequested with its form number instead, leaving the
    // decision to whoever listens.
    EXPECT_FALSE(vf.close());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), f);
    EXPECT_TRUE(vf.isVisible());
}

TEST_F(CatalogueViewTest, FontChangeRelaysTheRows) {
    int f = addData(60);
    CatalogueView& v = show(f);
    int rows = p.forms[f].visibleRows;
    int height = v.rowHeight();
    p.settings.ChildFont.size = 18;
    RedrawCatalogue(p);
    // Taller rows in a window of the same size mean fewer of them, and the scroll bar's page has
    // to follow.
    EXPECT_GT(v.rowHeight(), height);
    EXPECT_LT(p.forms[f].visibleRows, rows);
    EXPECT_EQ(vbar(v)->pageStep(), p.forms[f].visibleRows);
}

TEST_F(CatalogueViewTest, HostedInASubWindowTheCaptionFollowsAndClosingIsAskedFor) {
    int f = addData(3);
    QMdiArea area;
    area.resize(800, 600);
    // Not made through show(): the sub-window takes ownership of the view, and a unique_ptr in
    // views would delete it a second time.
    auto* view = new CatalogueView(p, f);
    frame.views[f] = view;
    QMdiSubWindow* sub = area.addSubWindow(view);
    area.show();
    sub->show();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("NIFTY-Serve [A.DAT]"));

    p.CurrentForm = f;
    ToggleMark(p, 0);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("*NIFTY-Serve [A.DAT]"));

    QSignalSpy spy(view, &CatalogueView::closeRequested);
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(area.subWindowList().size(), 1);
    // The area deletes the view when this test ends, while the frame lives on with the fixture, so
    // the pointer is taken out first.
    frame.views.erase(f);
}

} // namespace
