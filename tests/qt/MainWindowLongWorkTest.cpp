// SPDX-License-Identifier: GPL-3.0-or-later
// The main window around long work: the repaint before a conversion, and the hiding during
// a search.
#include "qt/views/MainWindow.h"

#include "WindowHelpers.h"
#include "catalogue/Opening.h"
#include "qt/widgets/StatusBarWidget.h"
#include "qt/widgets/ToolbarWidget.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace kestrin {
namespace {

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    void watch(QWidget* w) {
        w->installEventFilter(this);
        counts[w] = 0;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++counts[o];
        return false;
    }
    std::map<QObject*, int> counts;
};

using MainWindowLongWorkTest = test::MainWindowFixture;

TEST_F(MainWindowLongWorkTest, RepaintWindowsPaintsTheBarsAndEveryWindowAtOnce) {
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/pcvan_pcsoft32.dat"));
    window->mdiArea()->tileSubWindows(); // both in view
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 2);
    PaintCounter painted;
    painted.watch(window->toolbar());
    painted.watch(window->statusBarWidget());
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
        painted.watch(sub->widget());
    // What is pending is painted first, so that only repaintWindows' own paints count below.
    const auto allPainted = [&painted] {
        for (const auto& [widget, count] : painted.counts)
            if (count == 0)
                return false;
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(allPainted, 5000));
    QCoreApplication::processEvents();
    for (auto& [widget, count] : painted.counts)
        count = 0;

    window->repaintWindows(); // no return to the event loop after it
    for (const auto& [widget, count] : painted.counts)
        EXPECT_GE(count, 1) << widget->metaObject()->className();
}

TEST_F(MainWindowLongWorkTest, ASearchHidesTheWindowOnlyOnceItHasRunAWhile) {
    // A short run: hidden and shown again before the delay, the window never goes.
    int hides = 0;
    struct HideCounter : QObject {
        int* hides;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide)
                ++*hides;
            return false;
        }
    } counter;
    counter.hides = &hides;
    window->installEventFilter(&counter);
    window->setMainWindowVisible(false);
    EXPECT_TRUE(window->isVisible());
    window->setMainWindowVisible(true);
    QTest::qWait(MainWindow::kSearchHideDelayMs + 200);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(hides, 0);

    // A long one: the window goes once the run has lasted the delay, and comes back after.
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QElapsedTimer run;
    run.start();
    window->setMainWindowVisible(false);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_GE(run.elapsed(), MainWindow::kSearchHideDelayMs - 20);
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed()) << "the progress window may close";
    window->setMainWindowVisible(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(QGuiApplication::quitOnLastWindowClosed(), quits);
}

} // namespace
} // namespace kestrin
