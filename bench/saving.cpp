// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a catalogue safely: the program's own write (stale temporary files looked for in the
// folder, mode and owner kept, synced and renamed) against the toolkit's safe-write class, in
// an empty folder and in one holding thousands of other files.
#include "platform/Files.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QSaveFile>

#include <unistd.h>

using namespace kestrin;

namespace {

// About the size of a catalogue of 10000 entries.
const QByteArray kBytes(800 * 1024, 'x');

void fill(const test::TempDir& dir, int others) {
    for (int i = 0; i < others; ++i)
        dir.write(QStringLiteral("other%1.dat").arg(i), "x");
}

void BM_WriteAtomically(benchmark::State& state) {
    test::TempDir dir;
    fill(dir, int(state.range(0)));
    const QString target = dir.write(QStringLiteral("cat.dat"), "old");
    for (auto _ : state)
        if (!files::writeAtomically(target, kBytes))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes.size());
}
BENCHMARK(BM_WriteAtomically)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_QSaveFileBaseline(benchmark::State& state) {
    test::TempDir dir;
    fill(dir, int(state.range(0)));
    const QString target = dir.write(QStringLiteral("cat.dat"), "old");
    for (auto _ : state) {
        QSaveFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write(kBytes);
        f.flush();
        ::fsync(f.handle());
        f.commit();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes.size());
}
BENCHMARK(BM_QSaveFileBaseline)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
