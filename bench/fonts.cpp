// SPDX-License-Identifier: GPL-3.0-or-later
// ApplyDisplayFont over fifty open catalogue windows: every window measures the new font, lays
// its rows out again and repaints.
#include "catalogue/Opening.h"
#include "frame/MenuEnabling.h"
#include "prefs/FontCommands.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace kestrin;

namespace {

// Used both to open the windows and to walk slots 1 to 50 at the end.
constexpr int kWindows = 50;

void BM_ApplyDisplayFont50Windows(benchmark::State& state) {
    // Declaration order matters: the window is destroyed first, then the program it refers to,
    // then the platform, and last the folder holding its configuration.
    test::TempDir dir;
    QtPlatform platform{dir.file(QStringLiteral("config"))};
    Program p{platform};
    p.settings.setDefaults(QStringLiteral("/k/"), 9);
    p.settings.options.ChildWindow = true; // windows side by side, each painted
    MainWindow window(p);
    p.setFrame(&window);
    platform.setParentWidget(&window);
    window.applySettings();
    window.resize(1280, 800);
    window.show();
    p.menu.topMenusEnabled = true;
    UpdateMenuState(p);
    // Fills the slots directly instead of reading files, so the open count and current form are
    // set by hand. Each slot has its 200 entries, newest first, before its window is made.
    for (int i = 0; i < kWindows; ++i) {
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [F%1.DAT]").arg(f);
        s.net = 1;
        s.Msg1 = QStringLiteral("＜フォーラム＞");
        for (int e = 200; e >= 1; --e)
            p.forms.appendEntry(
                f, QStringLiteral("%1  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士の絵")
                       .arg(e, 4));
        ++p.forms.OpenDataCount;
        p.CurrentForm = f;
        window.createCatalogueWindow(f);
    }
    // Drains the first paints so that they don't fall into the first round.
    QApplication::processEvents();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        // The size must differ from the round before, or there might be nothing to lay out again.
        // The 20 rounds take 20 and 9 in turn, ten each, so the mean covers both.
        p.settings.ChildFont.size = big ? 20 : 9;
        ApplyDisplayFont(p);
        QApplication::processEvents(); // the repaints
    }
    for (int f = 1; f <= kWindows; ++f)
        p.forms[f].changed = false;
    // Detaches the window before it is destroyed, since the program outlives it.
    p.setFrame(nullptr);
}
BENCHMARK(BM_ApplyDisplayFont50Windows)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which is when Qt picks its platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
