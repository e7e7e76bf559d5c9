// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/StatusBarWidget.h"
#include "qt/widgets/ToolbarWidget.h"

#include "frame/StatusBar.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

// Drives the status bar with program calls and synthetic mouse events, then reads back its texts,
// colours and geometry. Each fixture test gets a fresh program over a fake platform and a bar
// shown 900 pixels wide; the members are declared in the order they depend on each other,
// platform, program, bar. Where a test changes program state itself, it calls refresh() or
// refreshGauge() before looking at the bar, while mouse events need no such call. The font test
// builds its own bars, because the application font has to change before they are constructed.
struct StatusBarFixture : ::testing::Test {
    test::FakePlatform fake;
    Program p{fake};
    StatusBarWidget bar{p};

    void SetUp() override {
        bar.resize(900, bar.height());
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // Delivers the event synchronously, so its effects can be checked as soon as this returns. The
    // position is local to w, and the button counts as held only for a press. Qt hands a move with
    // no button held only to widgets that track the mouse, so the hover checks depend on tracking
    // as well.
    void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton b = Qt::NoButton) {
        const QPoint pos(2, 2);
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), b,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(StatusBarFixture, ItemsArePlacedFromTheRightEdge) {
    QLabel* ind = bar.indicatorLabel();
    // QRect::right() is the last pixel inside, hence the + 1: at 900 pixels wide the indicator has
    // to end at 892.
    EXPECT_EQ(ind->geometry().right() + 1, bar.width() - 8);
    for (int i = 2; i >= 0; --i) {
        // Goes from right to left: counter 2 is measured against the indicator, 1 against 2 and 0
        // against 1, with 4 pixels between neighbours.
        QWidget* rightOf = i == 2 ? static_cast<QWidget*>(ind) : bar.counterLabel(i + 1);
        EXPECT_EQ(bar.counterLabel(i)->geometry().right() + 1 + 4, rightOf->x()) << i;
    }
    EXPECT_EQ(bar.hintLabel()->x(), 8);
    // The 12 is the left margin of 8 plus the gap of 4 before counter 0: with that counter at x
    // 600, the hint would be 588 wide.
    EXPECT_EQ(bar.hintLabel()->width(), bar.counterLabel(0)->x() - 12);
    // Gauge and hint share one place.
    EXPECT_EQ(bar.gauge()->geometry(), bar.hintLabel()->geometry());

    // Too narrow for the hint: it keeps its least width.
    bar.resize(50, bar.height());
    EXPECT_EQ(bar.hintLabel()->width(), 1);
}

TEST_F(StatusBarFixture, CountersShowTheirTextsAndColours) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.counterLabel(i)->text(), QStringLiteral("    0/    0"));
    // With -1 the first number of counter 1 becomes a question mark, padded to five characters as
    // the digits are.
    ShowMarkCounters(p, -1);
    bar.refresh();
    EXPECT_EQ(bar.counterLabel(1)->text(), QStringLiteral("    ?/    0"));
    EXPECT_EQ(bar.counterLabel(1)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(bar.counterLabel(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Green is the middle byte, so 0x80 gives the 128 expected below whichever end red is on.
    p.settings.ChildFont.color = 0x008000; // &H00008000&: green
    bar.refresh();
    EXPECT_EQ(bar.counterLabel(0)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(bar.counterLabel(0)->font().bold());
}

TEST_F(StatusBarFixture, HoverHintsAndTheInsertIndicator) {
    mouse(bar.counterLabel(2), QEvent::MouseMove);
    EXPECT_EQ(bar.hintLabel()->text(), QStringLiteral("新規ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示"));
    mouse(bar.hintLabel(), QEvent::MouseMove);
    EXPECT_EQ(bar.hintLabel()->text(), QStringLiteral("ここに説明が表示されます。"));
    mouse(&bar, QEvent::MouseMove); // the background
    EXPECT_TRUE(bar.hintLabel()->text().isEmpty());

    EXPECT_EQ(bar.indicatorLabel()->text(), QStringLiteral("挿入"));
    // The left press switches the mode, the indicator's text and the hint in one go; the hint
    // already describes the way back to 挿入.
    mouse(bar.indicatorLabel(), QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(bar.indicatorLabel()->text(), QStringLiteral("上書"));
    EXPECT_FALSE(p.status.InsertMode);
    EXPECT_EQ(bar.hintLabel()->text(),
              QStringLiteral("ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。"));
    // InsertMode is false by now, so a right press that also toggled would show up as true.
    mouse(bar.indicatorLabel(), QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_FALSE(p.status.InsertMode);
}

TEST_F(StatusBarFixture, GaugeShowsDuringLongWorkOnly) {
    EXPECT_FALSE(bar.gauge()->isVisible());
    BeginGauge(p);
    UpdateGauge(p, 40);
    bar.refreshGauge();
    EXPECT_TRUE(bar.gauge()->isVisible());
    // At 40 percent, a sample at one eighth of the width (12.5 percent) lies inside the filled
    // part and one 4 pixels from the right end lies outside it.
    QImage shot = bar.gauge()->grab().toImage();
    // Left of the middle is filled blue, the right end is white.
    EXPECT_EQ(shot.pixelColor(shot.width() / 8, shot.height() - 3), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(shot.width() - 4, shot.height() - 3), QColor(255, 255, 255));
    EndGauge(p);
    bar.refreshGauge();
    EXPECT_FALSE(bar.gauge()->isVisible());
}

// The bars are built with the main window, before the settings are read: their texts take
// the desktop's interface font size itself.
TEST(BarFonts, TipHintCountersAndIndicatorTakeTheDesktopFontSize) {
    const QFont saved = QApplication::font();
    QFont desktop = saved;
    desktop.setPointSize(13);
    QApplication::setFont(desktop);
    test::FakePlatform fake;
    Program p{fake};
    StatusBarWidget bar{p};
    ToolbarWidget toolbar{p};
    // Put back before the checks, so the 13 points found below were fixed during construction, and
    // a failing assertion cannot leave the changed font to later tests.
    QApplication::setFont(saved);

    std::vector<QLabel*> labels{bar.hintLabel(),     bar.indicatorLabel(),
                                bar.counterLabel(0), bar.counterLabel(1),
                                bar.counterLabel(2), toolbar.findChild<QLabel*>()};
    for (QLabel* l : labels) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->font().pointSize(), 13) << l->text().toStdString();
        EXPECT_TRUE(l->font().bold());
    }
    // The gauge is checked for size only, not for bold type.
    EXPECT_EQ(bar.gauge()->font().pointSize(), 13);
}

} // namespace
} // namespace kestrin
