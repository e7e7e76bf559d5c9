// SPDX-License-Identifier: GPL-3.0-or-later
// Changing marks over 50 full data files (500 000 entries) and writing the download list of
// 50 full files with new marks on every tenth entry.

#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrin;

// Times mark changes and the building of the download list on slots filled directly in memory,
// without reading files. Each benchmark fills its Program through this function before its timed
// loop and picks the marks by entry number: multiples of ten get everyTenth, the rest get others.
// Since no loader runs here, the function sets the caption, net and Command itself and counts each
// slot in OpenDataCount.
void openFullFiles(Program& p, MarkState everyTenth, MarkState others) {
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [F%1.DAT]").arg(f);
        s.net = NetTable::NiftyServe;
        s.Command = QStringLiteral("FORUM%1/%2").arg(f / 10).arg(f % 10);
        for (int n = FormTable::kMaxEntries; n >= 1; --n)
            p.forms.appendEntry(
                f,
                QStringLiteral("%1  ABC%2 96/11/28  123456   10 B F%1.LZH  画像データ")
                    .arg(n, 4)
                    .arg(n, 5, 10, QLatin1Char('0')),
                n % 10 == 0 ? everyTenth : others);
        ++p.forms.OpenDataCount;
    }
}

void BM_ChangeMarksInFiftyFiles(benchmark::State& state) {
    test::FakePlatform platform;
    Program p(platform);
    openFullFiles(p, MarkState::NewMark, MarkState::ExistingMark);
    bool forth = true;
    int64_t changed = 0;
    for (auto _ : state) {
        // Every existing mark becomes new, then back: the same work each time.
        changed = forth ? ChangeMarks(p, 0, MarkState::ExistingMark, MarkState::NewMark)
                        : ChangeMarks(p, 0, MarkState::NewMark, MarkState::ExistingMark);
        // The direction flips after each pass, since a second change the same way would find no
        // marks left to change.
        forth = !forth;
    }
    state.counters["changed"] = double(changed);
}

void BM_DownloadListOfFiftyFiles(benchmark::State& state) {
    test::FakePlatform platform;
    Program p(platform);
    openFullFiles(p, MarkState::NewMark, MarkState::Unmarked);
    qsizetype bytes = 0;
    for (auto _ : state) {
        // The net asked for is the one openFullFiles gives the slots, and one entry in ten carries
        // a new mark.
        const QByteArray list = DownloadListBytes(p, NetTable::NiftyServe);
        bytes = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["bytes"] = double(bytes);
}

// The whole OK of the dialog: the list built and written safely into a folder.
void BM_DownloadListDialogOk(benchmark::State& state) {
    test::TempDir dir;
    test::FakePlatform platform;
    Program p(platform);
    p.settings.soundOn = false;
    openFullFiles(p, MarkState::NewMark, MarkState::Unmarked);
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the last pass's file lets each OK create NI.DAT afresh instead of meeting an
        // existing one. Creating, loading and filling in the dialog also happen with the clock
        // stopped.
        QFile::remove(dir.file(QStringLiteral("NI.DAT")));
        MacroDialog d(p);
        d.load();
        d.onFileName(0, QStringLiteral("NI.DAT"));
        d.onDir(dir.path());
        state.ResumeTiming();
        d.onOk();
        if (!d.written)
            state.SkipWithError("the list was not written");
    }
}

// With no fixed iteration count, the library may call a function several times with growing
// counts, and the slots are filled again for each call.
BENCHMARK(BM_ChangeMarksInFiftyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadListOfFiftyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadListDialogOk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
