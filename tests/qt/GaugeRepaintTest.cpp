// SPDX-License-Identifier: GPL-3.0-or-later
// The gauge during long work that keeps the event loop waiting: each step reaches the
// window's picture at once, and the catalogue windows waiting to be painted are painted
// with it only now and then.
#include "qt/views/MainWindow.h"

#include "WindowHelpers.h"
#include "catalogue/Opening.h"
#include "frame/StatusBar.h"
#include "qt/widgets/StatusBarWidget.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

struct GaugeRepaintTest : test::MainWindowFixture {
    StatusBarWidget* bar() const { return window->statusBarWidget(); }

    // What the window shows, as it was last put on screen.
    QImage onScreen() const {
        return window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    }
    // The colour shown at a fraction of the gauge's width, on its lower edge.
    QColor gaugeAt(const QImage& shot, double fraction) const {
        QWidget* g = bar()->gauge();
        const QPoint at =
            g->mapTo(window.get(), QPoint(int(g->width() * fraction), g->height() - 3));
        return shot.pixelColor(at * shot.devicePixelRatio());
    }
};

TEST_F(GaugeRepaintTest, StepsReachTheScreenAloneAndTheWaitingWindowsNowAndThen) {
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
    QWidget* view = window->subWindow(1)->widget();
    {
        PaintCounter first(view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.count > 0; }, 5000));
    }
    QCoreApplication::processEvents(); // whatever else is pending
    PaintCounter painted(view);

    // Everything that waits is painted with the first step.
    bar()->setRepaintIntervals(0, 0);
    view->update();
    BeginGauge(p);
    UpdateGauge(p, 10);
    EXPECT_GE(painted.count, 1);
    EXPECT_EQ(gaugeAt(onScreen(), 0.5), QColor(Qt::white));

    // Within the windows' interval the steps paint the gauge alone; the window still waits.
    bar()->setRepaintIntervals(0, 3600 * 1000);
    painted.count = 0;
    view->update();
    UpdateGauge(p, 60);
    QImage shot = onScreen();
    EXPECT_EQ(gaugeAt(shot, 0.5), QColor(0, 0, 255));
    EXPECT_EQ(gaugeAt(shot, 0.9), QColor(Qt::white));
    EXPECT_EQ(painted.count, 0);

    // Its end shows the bar without the gauge again, at once.
    EndGauge(p);
    EXPECT_NE(gaugeAt(onScreen(), 0.5), QColor(0, 0, 255));
    EXPECT_EQ(painted.count, 0);

    // The event loop paints what waited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count >= 1; }, 5000));
}

TEST_F(GaugeRepaintTest, StepsHeldBackByTheThrottleArePaintedLater) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The gauge's first step on the screen, with nothing held back yet.
    bar()->setRepaintIntervals(0, 0);
    BeginGauge(p);
    UpdateGauge(p, 10);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage shot = onScreen();
            return gaugeAt(shot, 0.05) == QColor(0, 0, 255) &&
                   gaugeAt(shot, 0.5) == QColor(Qt::white);
        },
        5000));
    QCoreApplication::processEvents();

    // Quick steps within the interval are held back: the screen still shows the first.
    bar()->setRepaintIntervals(3600 * 1000, 3600 * 1000);
    PaintCounter gaugePaints(bar()->gauge());
    for (int percent = 11; percent <= 70; ++percent)
        UpdateGauge(p, percent);
    EXPECT_EQ(gaugePaints.count, 0);
    EXPECT_EQ(gaugeAt(onScreen(), 0.5), QColor(Qt::white));

    // The event loop paints the last of them, once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gaugePaints.count > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(gaugePaints.count, 1);
    EXPECT_EQ(gaugeAt(onScreen(), 0.5), QColor(0, 0, 255));
    EndGauge(p);
}

} // namespace
} // namespace kestrin
