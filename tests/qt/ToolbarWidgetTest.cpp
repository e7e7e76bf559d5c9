// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ToolbarWidget.h"

#include "frame/MenuEnabling.h"
#include "frame/RecentFiles.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Sends mouse events to the toolbar and checks the button frames, the tip label, the hint in the
// program's status and the command signal. Buttons are addressed by number: frameRect() gives a
// button's place, and the events go to the bar itself, which has to work out the button from the
// position. SetUp enables the menus and updates their state before the bar is shown, since clicks
// run nothing while the menus are disabled.
struct ToolbarWidgetFixture : ::testing::Test {
    test::FakePlatform fake;
    Program p{fake};
    ToolbarWidget bar{p};

    void SetUp() override {
        p.menu.topMenusEnabled = true;
        UpdateMenuState(p);
        bar.resize(1000, bar.height());
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // As in Qt's own events, button is the one that changed and held is the state afterwards: a
    // press passes left for both, a release passes left and none, a move passes none and whatever
    // is still down.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(pos), QPointF(bar.mapToGlobal(pos)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
    void move(QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
        send(QEvent::MouseMove, pos, Qt::NoButton, held);
    }
    void press(QPoint pos) { send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
    void release(QPoint pos) {
        send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    // Finds the first label under the bar, or null if there is none.
    QLabel* tip() const { return bar.findChild<QLabel*>(); }
};

TEST_F(ToolbarWidgetFixture, ButtonsStandWhereTheLayoutPutsThem) {
    // Default layout: 終了 first at 120 twips, then a gap and 開く.
    EXPECT_EQ(bar.frameRect(14), QRect(8, 3, 25, 25));
    // Frame 14 starts at 120 twips / 15 = 8 pixels and covers x 8 to 32; a gap of 2 pixels puts
    // the next one at 35.
    EXPECT_EQ(bar.frameRect(0), QRect(35, 3, 25, 25));
    // An empty rectangle stands for a button that has no place in the layout.
    EXPECT_TRUE(bar.frameRect(7).isEmpty());
    EXPECT_EQ(bar.height(), 33);
}

TEST_F(ToolbarWidgetFixture, HoverShowsTipAndHintAndAClickRunsTheCommand) {
    QSignalSpy spy(&bar, &ToolbarWidget::commandRequested);
    const QPoint centre = bar.frameRect(0).center();
    move(centre);
    EXPECT_EQ(p.status.hint, QStringLiteral("データファイルを開きます。"));
    ASSERT_NE(tip(), nullptr);
    EXPECT_TRUE(tip()->isVisible());
    EXPECT_EQ(tip()->text(), QStringLiteral("開く"));
    // Two pixels right of the frame: 35 + 25 + 2 = 62.
    EXPECT_EQ(tip()->x(), bar.frameRect(0).left() + 25 + 2);
    EXPECT_EQ(tip()->palette().color(QPalette::Window), QColor(0, 255, 255));
    EXPECT_TRUE(tip()->font().bold());

    press(centre);
    EXPECT_TRUE(bar.logic().place(0).sunken);
    // The centre is (47, 15), so this release at (50, 18) is still inside the frame and counts as
    // a click. The spy covers press and release together, so exactly one of them may signal.
    release(centre + QPoint(3, 3));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(bar.logic().place(0).sunken);
    EXPECT_TRUE(p.status.hint.isEmpty());
    EXPECT_FALSE(tip()->isVisible());
}

TEST_F(ToolbarWidgetFixture, DraggingOffOrGreyedButtonsRunNothing) {
    QSignalSpy spy(&bar, &ToolbarWidget::commandRequested);
    const QRect open = bar.frameRect(0);
    press(open.center());
    // The frame ends at y 27 and the bar is 33 high, so 40 is outside both. Leaving with the
    // button held gives up the press for good.
    move(QPoint(open.center().x(), 40), Qt::LeftButton); // below the frame
    EXPECT_FALSE(bar.logic().place(0).sunken);
    move(open.center(), Qt::LeftButton); // back over it: still let go
    release(open.center());
    EXPECT_EQ(spy.count(), 0);

    // 閉じる is greyed while no window is open.
    const QPoint close = bar.frameRect(1).center();
    press(close);
    EXPECT_FALSE(bar.logic().place(1).sunken);
    release(close);
    EXPECT_EQ(spy.count(), 0);

    // Busy: the menus are disabled.
    p.menu.topMenusEnabled = false;
    // UpdateMenuState() is not called after the flag changes, so the flag alone has to stop the
    // click.
    press(open.center());
    release(open.center());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ToolbarWidgetFixture, BackgroundClearsTheHintAndTipFlipsAtTheRightEdge) {
    // Hovering first gives the next move a hint and a tip to clear.
    move(bar.frameRect(38).center());
    EXPECT_FALSE(p.status.hint.isEmpty());
    move(QPoint(bar.width() - 5, 10)); // past the last button
    EXPECT_TRUE(p.status.hint.isEmpty());
    EXPECT_FALSE(tip()->isVisible());

    // A bar just wide enough for its buttons: the tip of the last one goes to its left.
    bar.resize(bar.frameRect(38).right() + 10, bar.height());
    move(bar.frameRect(38).center());
    ASSERT_TRUE(tip()->isVisible());
    // Only 9 pixels remain right of the frame, and the usual place 2 pixels past it would leave
    // the tip 7.
    EXPECT_LT(tip()->geometry().right(), bar.frameRect(38).left());
}

// A recent file's name is shown as it is, even when it looks like markup.
TEST_F(ToolbarWidgetFixture, TipShowsARecentNameAsPlainText) {
    p.settings.recent[0] = QStringLiteral("/data/<b>x</b>.dat");
    RebuildRecentMenu(p);
    // The first recent file appears as button 9, its name prefixed with "1 ".
    const QPoint centre = bar.frameRect(9).center();
    move(centre);
    ASSERT_TRUE(tip()->isVisible());
    // text() would return the same string in either format, so the widths are compared instead:
    // read as markup, the tags would vanish and the tip would be narrower. Font, frame and margin
    // are copied so that only the format can make a difference.
    QLabel plain;
    plain.setFont(tip()->font());
    plain.setFrameShape(tip()->frameShape());
    plain.setMargin(tip()->margin());
    plain.setTextFormat(Qt::PlainText);
    plain.setText(QStringLiteral("1 /data/<b>x</b>.dat"));
    EXPECT_EQ(tip()->sizeHint().width(), plain.sizeHint().width());
}

} // namespace
} // namespace kestrin
