// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's catalogue windows painted to the screen, each figure ending once the X
// server has the last window's pixels (a round trip after the event loop has run dry), not when
// the widgets are made. Run under X with a window manager: bench/gui.sh starts Xvfb at
// 1920x1080 with openbox and runs this. The main window is maximised and so is every catalogue
// window, as with "ChildWindow" off.
//   - PageDown in a catalogue of 10 000 entries, one page a round;
//   - a click in the vertical scroll bar below its slider (a page down), one a round;
//   - the slider dragged down by 8 pixels a round;
//   - fifty full files opened through one wildcard pattern, to the last window painted.
//   bench_gui --dump=DIR   opens the fifty files as the last figure does and writes what the
//                          windows end as: DIR/state.txt (order, stacking, active window,
//                          states, geometry, the Window menu) and DIR/screen.png, then ends
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "frame/MenuEnabling.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/CatalogueView.h"
#include "qt/views/MainWindow.h"
#include "support/TempDir.h"

#include "Catalogues.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kestrin;
using namespace kestrin::bench;

namespace {

// The median of the rounds' times, in milliseconds, beside the mean the library reports: on a
// loaded machine a few slow rounds move the mean a long way.
void reportMedian(benchmark::State& state, std::vector<double> seconds) {
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    state.counters["median_ms"] = median * 1e3;
}

// Runs the event loop dry, then waits for the X server to have done every request sent.
void paintedToScreen() {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

struct Desktop {
    test::TempDir dir;
    QtPlatform platform{dir.file(QStringLiteral("config"))};
    Program p{platform};
    MainWindow window{p};
    QString pattern;

    explicit Desktop(int files) {
        for (int k = 1; k <= files; ++k)
            dir.write(QStringLiteral("fgal%1.dat").arg(k, 2, 10, QChar(u'0')),
                      catalogue(kEntries, k));
        pattern = dir.path() + QStringLiteral("/*.dat");
        p.settings.setDefaults(dir.path() + u'/', 9);
        p.settings.soundOn = false;
        p.settings.options.ChildWindow = false; // catalogue windows open maximised
        p.setFrame(&window);
        platform.setParentWidget(&window);
        window.applySettings();
        window.showMaximized();
        p.menu.topMenusEnabled = true;
        UpdateMenuState(p);
        QTest::qWaitForWindowExposed(&window);
        for (int i = 0; i < 50 && window.width() < 1000; ++i)
            QTest::qWait(20);
        paintedToScreen();
    }
    ~Desktop() {
        closeAll();
        p.setFrame(nullptr);
    }
    void closeAll() {
        for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f) {
            if (f == 0 || !p.forms[f].inUse())
                continue;
            p.forms[f].changed = false;
            CloseWindow(p, f);
        }
        paintedToScreen();
    }
    CatalogueView* activeView() const {
        QMdiSubWindow* sub = window.mdiArea()->activeSubWindow();
        return sub ? qobject_cast<CatalogueView*>(sub->widget()) : nullptr;
    }
};

// One file open, maximised, at its top.
struct OneWindow : Desktop {
    CatalogueView* view = nullptr;
    QScrollBar* bar = nullptr;
    OneWindow() : Desktop(1) {
        OpenFiles(p, pattern);
        paintedToScreen();
        view = activeView();
        if (view)
            bar = view->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    }
    void toTop() {
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        paintedToScreen();
    }
    bool atEnd() const { return bar->value() >= bar->maximum() - 2 * bar->pageStep(); }
};

template <typename Step> void timeSteps(benchmark::State& state, OneWindow& w, Step step) {
    if (!w.view || !w.bar) {
        state.SkipWithError("no catalogue window");
        return;
    }
    w.toTop();
    QElapsedTimer t;
    std::vector<double> times;
    for (auto _ : state) {
        if (w.atEnd())
            w.toTop();
        t.start();
        step();
        paintedToScreen();
        times.push_back(double(t.nsecsElapsed()) / 1e9);
        state.SetIterationTime(times.back());
    }
    reportMedian(state, times);
    state.counters["rows"] = double(w.p.forms[1].visibleRows);
    state.counters["width"] = w.view->width();
    state.counters["height"] = w.view->height();
}

void BM_PageDownMaximised(benchmark::State& state) {
    OneWindow w;
    timeSteps(state, w, [&] { QTest::keyClick(w.view, Qt::Key_PageDown); });
}
BENCHMARK(BM_PageDownMaximised)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ScrollBarClickMaximised(benchmark::State& state) {
    OneWindow w;
    timeSteps(state, w, [&] {
        const QPoint below(w.bar->width() / 2, w.bar->height() - 3 * w.bar->width());
        QTest::mousePress(w.bar, Qt::LeftButton, {}, below);
        QTest::mouseRelease(w.bar, Qt::LeftButton, {}, below);
    });
}
BENCHMARK(BM_ScrollBarClickMaximised)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

void BM_ScrollBarDragMaximised(benchmark::State& state) {
    OneWindow w;
    if (!w.bar) {
        state.SkipWithError("no catalogue window");
        return;
    }
    // The slider is taken at its middle and moved down; once near the end it goes back.
    QPoint at;
    auto grab = [&] {
        w.toTop();
        at = QPoint(w.bar->width() / 2, w.bar->width() + 4);
        QTest::mousePress(w.bar, Qt::LeftButton, {}, at);
    };
    grab();
    QElapsedTimer t;
    std::vector<double> times;
    for (auto _ : state) {
        if (at.y() > w.bar->height() - 3 * w.bar->width()) {
            QTest::mouseRelease(w.bar, Qt::LeftButton, {}, at);
            grab();
        }
        at.ry() += 8;
        t.start();
        QMouseEvent move(QEvent::MouseMove, at, w.bar->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.bar, &move);
        paintedToScreen();
        times.push_back(double(t.nsecsElapsed()) / 1e9);
        state.SetIterationTime(times.back());
    }
    QTest::mouseRelease(w.bar, Qt::LeftButton, {}, at);
    reportMedian(state, times);
}
BENCHMARK(BM_ScrollBarDragMaximised)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

void BM_OpenFiftyFullFilesMaximised(benchmark::State& state) {
    Desktop d(kFiles);
    QElapsedTimer t;
    std::vector<double> times;
    for (auto _ : state) {
        t.start();
        OpenFiles(d.p, d.pattern);
        paintedToScreen();
        times.push_back(double(t.nsecsElapsed()) / 1e9);
        state.SetIterationTime(times.back());
        if (d.p.forms.OpenDataCount != kFiles)
            state.SkipWithError("not every file opened");
        d.closeAll();
    }
    reportMedian(state, times);
    state.counters["entries"] = double(kFiles) * kEntries;
}
BENCHMARK(BM_OpenFiftyFullFilesMaximised)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

QString stateName(const QMdiSubWindow* w) {
    QStringList s;
    if (w->isMinimized())
        s << QStringLiteral("minimised");
    if (w->isMaximized())
        s << QStringLiteral("maximised");
    if (w->isHidden())
        s << QStringLiteral("hidden");
    if (!w->isVisible())
        s << QStringLiteral("not-visible");
    return s.isEmpty() ? QStringLiteral("normal") : s.join(u',');
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The state of the fifty windows, as text, and the screen, as a picture.
int dump(const QString& folder) {
    Desktop d(kFiles);
    OpenFiles(d.p, d.pattern);
    paintedToScreen();
    QTest::qWait(200); // anything the window manager still does
    paintedToScreen();
    QMdiArea* area = d.window.mdiArea();
    QString text;
    QTextStream out(&text);
    out << "main " << rectText(d.window.geometry()) << ' '
        << (d.window.isMaximized() ? "maximised" : "normal") << '\n';
    QMdiSubWindow* active = area->activeSubWindow();
    out << "active " << (active ? active->windowTitle() : QStringLiteral("none")) << '\n';
    const char* orders[] = {"creation", "stacking", "activation"};
    const QMdiArea::WindowOrder kinds[] = {QMdiArea::CreationOrder, QMdiArea::StackingOrder,
                                           QMdiArea::ActivationHistoryOrder};
    for (int k = 0; k < 3; ++k) {
        out << orders[k] << " order:\n";
        for (QMdiSubWindow* w : area->subWindowList(kinds[k]))
            out << "  " << w->windowTitle() << '\n';
    }
    out << "windows (creation order):\n";
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
        auto* view = qobject_cast<CatalogueView*>(w->widget());
        out << "  " << w->windowTitle() << " | " << stateName(w) << " | geometry "
            << rectText(w->geometry()) << " | normal " << rectText(w->normalGeometry())
            << " | view " << (view ? rectText(view->geometry()) : QString()) << " | focus "
            << (view && view->hasFocus() ? "yes" : "no") << '\n';
    }
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = d.p.forms[f];
        if (s.inUse())
            out << "slot " << f << " top " << s.topEntry << " caret " << s.caretRow << " rows "
                << s.visibleRows << " hmax " << s.hScrollMax << '\n';
    }
    out << "CurrentForm " << d.p.CurrentForm << '\n';
    QMenu* menu = d.window.topMenu(TopMenu::Window);
    Q_EMIT menu->aboutToShow();
    out << "window menu:\n";
    for (QAction* a : menu->actions())
        out << "  " << (a->isSeparator() ? QStringLiteral("----") : a->text())
            << (a->isChecked() ? " [checked]" : "") << (a->isVisible() ? "" : " [hidden]")
            << (a->isEnabled() ? "" : " [disabled]") << '\n';
    Q_EMIT menu->aboutToHide();
    out.flush();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    // Where the active window goes when it is restored, and the others then.
    if (active) {
        active->showNormal();
        paintedToScreen();
        out << "restored active " << rectText(active->geometry()) << '\n';
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
            out << "  " << w->windowTitle() << " | " << stateName(w) << " | "
                << rectText(w->geometry()) << '\n';
        out.flush();
    }
    QFile f(folder + QStringLiteral("/state.txt"));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
        return 1;
    return screen.save(folder + QStringLiteral("/screen.png")) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char prefix[] = "--dump=";
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
            return dump(QString::fromLocal8Bit(argv[i] + sizeof prefix - 1));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
