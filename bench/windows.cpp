// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's views over fifty full catalogues (500 000 entries), offscreen: opening
// them through a wildcard pattern, from the request to the last catalogue window created, and
// a data-name search with three criteria from its OK (the progress window's timer slices) to
// the result windows.
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "frame/MenuEnabling.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"
#include "search/Search.h"
#include "support/TempDir.h"

#include "Catalogues.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace kestrin;
using namespace kestrin::bench;

namespace {

// Runs the real main window on Qt's offscreen platform and times opening the catalogues and
// searching them. Each benchmark builds its own Desktop, which writes the files and shows the
// window before the timed loop starts. The members depend on those declared above them, so their
// order matters: the platform keeps its configuration in dir, the Program uses the platform, and
// the window uses the Program.
struct Desktop {
    test::TempDir dir;
    QtPlatform platform{dir.file(QStringLiteral("config"))};
    Program p{platform};
    MainWindow window{p};
    QString pattern;

    Desktop() {
        for (int k = 1; k <= kFiles; ++k)
            dir.write(QStringLiteral("fgal%1.dat").arg(k, 2, 10, QChar(u'0')),
                      catalogue(kEntries, k));
        pattern = dir.path() + QStringLiteral("/*.dat");
        p.settings.setDefaults(dir.path() + u'/', 9);
        p.settings.soundOn = false;
        p.setFrame(&window);
        platform.setParentWidget(&window);
        window.applySettings();
        window.resize(1280, 800);
        window.show();
        p.menu.topMenusEnabled = true;
        UpdateMenuState(p);
        QApplication::processEvents();
    }
    // The window is destroyed before p, so p must let go of its frame here, but only after the
    // catalogue windows are closed.
    ~Desktop() {
        closeAll();
        p.setFrame(nullptr);
    }
    // Goes through result slots (negative) and data slots (positive); 0 is neither. Clearing
    // changed first leaves CloseWindow no unsaved changes to deal with.
    void closeAll() {
        for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f) {
            if (f == 0 || !p.forms[f].inUse())
                continue;
            p.forms[f].changed = false;
            CloseWindow(p, f);
        }
        // Handles the events left by closing now, so they don't run in the next timed part.
        QApplication::processEvents();
    }
};

void BM_OpenFiftyFullFiles(benchmark::State& state) {
    Desktop d;
    for (auto _ : state) {
        OpenFiles(d.p, d.pattern);
        state.PauseTiming();
        if (d.p.forms.OpenDataCount != kFiles)
            state.SkipWithError("not every file opened");
        QApplication::processEvents(); // the windows are painted outside the figure
        d.closeAll();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(kFiles) * kEntries;
}
BENCHMARK(BM_OpenFiftyFullFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DataNameSearchToResultWindows(benchmark::State& state) {
    Desktop d;
    OpenFiles(d.p, d.pattern);
    SearchRequest request;
    request.SearchMode = 11;
    for (int i = 0; i < 3; ++i)
        request.SearchCriteria[size_t(i)] = QString::fromUtf16(kCriteria[i]);
    int64_t hits = 0;
    for (auto _ : state) {
        RunSearch(d.p, request);
        state.PauseTiming();
        hits = 0;
        // A search can fill several result slots, so their entries are added up, each count being
        // read before its window closes. Data slots are left open for the next pass.
        for (int r = -FormTable::kMaxResults; r <= -1; ++r) {
            FormSlot& s = d.p.forms[r];
            if (s.inUse()) {
                hits += s.entryCount();
                s.changed = false;
                CloseWindow(d.p, r);
            }
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_DataNameSearchToResultWindows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
