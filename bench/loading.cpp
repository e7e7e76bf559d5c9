// SPDX-License-Identifier: GPL-3.0-or-later
// Loading data files: the cost of reading a catalogue against decoding its bytes alone, opening
// fifty full catalogues, linking a saved search result, and the memory the open files take.
#include "program/Program.h"
#include "catalogue/DataFile.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <malloc.h>

#include <fstream>
#include <string>

using namespace kestrin;

namespace {

// Generates catalogues in memory and times the loading code on them in stages: decoding, parsing
// into a slot, loading from disk, opening a whole folder, and linking a search result. A last
// benchmark measures memory. Those that need many files share one folder, which fiftyFiles()
// builds on first use and keeps, so its setup stays outside the timed loops. Iterations that fill
// a slot or a Program empty it again with the clock stopped, because the next one must start from
// the same state.
constexpr int kEntries = 10000;
constexpr int kFiles = 50;

// A NIFTY-Serve catalogue of n entries in the net's layout, newest first, some marked.
QByteArray catalogue(int n, int seed) {
    QString text =
        QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGAL/%1\r\n"
                       "Msg1=＜ゲーム＆アニメ画像フォーラム＞                              FGAL\r\n"
                       "Msg2=  3    18    18  96/11/28  ＲＰＧキャラクター画像\r\n")
            .arg(seed);
    static const char16_t* titles[] = {u"騎士のﾄﾞｯﾄ絵 16色 640x400",
                                       u"ドラゴン 第二弾（ＭＡＧ形式）", u"ｽﾗｲﾑ大集合（ｱﾆﾒ付き）",
                                       u"画像の見方（ﾋﾞｭｰｱ紹介）"};
    for (int i = n; i >= 1; --i) {
        if (i % 7 == 0)
            text += u'*';
        // The numbers follow from i and seed alone, so a catalogue comes out the same in each run,
        // and the remainders keep months within 01 to 12 and days within 01 to 28. With seed 1,
        // entry 7 is marked and gets GBB00260 (7 * 37 + 1), 96/08/08, 56433 (1000 + 7 * 7919) and
        // F100007.LZH.
        text += QStringLiteral("%1  GBB%2 96/%3/%4 %5 %6 B F%7.LZH  ")
                    .arg(i, 4)
                    .arg((i * 37 + seed) % 100000, 5, 10, QChar(u'0'))
                    .arg(1 + i % 12, 2, 10, QChar(u'0'))
                    .arg(1 + i % 28, 2, 10, QChar(u'0'))
                    .arg(1000 + (i * 7919) % 900000, 7)
                    .arg(i % 400, 4)
                    .arg(i + seed * 100000, 6, 10, QChar(u'0'));
        text += QString::fromUtf16(titles[i % 4]);
        // Four titles alone would repeat every four entries; the tail seed/i makes each one
        // different, within a catalogue and between seeds.
        text += QStringLiteral(" %1/%2\r\n").arg(seed).arg(i);
    }
    return cp932::encode(text);
}

void BM_DecodeOnly(benchmark::State& state) {
    // Same size and seed as in BM_ReadDataFile, so the difference between the two figures is the
    // cost of the work beyond decoding.
    const QByteArray bytes = catalogue(kEntries, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::decode(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// Reading the same bytes into a slot: decoding, splitting, key lines, marks, counters.
void BM_ReadDataFile(benchmark::State& state) {
    const QByteArray bytes = catalogue(kEntries, 1);
    NetTable nets;
    for (auto _ : state) {
        // A new table gives each pass an empty slot 1, while nets is carried over from pass to
        // pass.
        FormTable forms;
        int calls = 0;
        readDataFile(forms, nets, 1, bytes, [&calls](int) { ++calls; });
        benchmark::DoNotOptimize(forms[1].entryCount());
        state.PauseTiming();
        forms.freeSlot(1);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

// One file from disk through LoadDataFile (read, check, gauge, order, window).
void BM_LoadDataFile(benchmark::State& state) {
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("one.dat"), catalogue(kEntries, 1));
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p(platform, &frame);
    for (auto _ : state) {
        LoadDataFile(p, path);
        state.PauseTiming();
        // The loop relies on the load taking slot 1, the form closed here.
        CloseWindow(p, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

// Seeds 1 to 50 go to fgal00.dat to fgal49.dat, so no two files have the same contents. The sum in
// bytes is the base for the throughput and for the memory per file byte.
struct FiftyFiles {
    test::TempDir dir;
    qint64 bytes = 0;
    FiftyFiles() {
        for (int k = 0; k < kFiles; ++k) {
            const QByteArray b = catalogue(kEntries, k + 1);
            bytes += b.size();
            dir.write(QStringLiteral("fgal%1.dat").arg(k, 2, 10, QChar(u'0')), b);
        }
    }
};

FiftyFiles& fiftyFiles() {
    static FiftyFiles files;
    return files;
}

void BM_OpenFiftyFullFiles(benchmark::State& state) {
    FiftyFiles& files = fiftyFiles();
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p(platform, &frame);
    for (auto _ : state) {
        OpenFiles(p, files.dir.path() + QStringLiteral("/*.dat"));
        // With fewer files open the figure would cover less work, so a wrong count is reported as
        // an error.
        if (p.forms.OpenDataCount != kFiles)
            state.SkipWithError("not all files opened");
        state.PauseTiming();
        CloseAllCommand(p);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(kFiles) * kEntries;
    state.SetBytesProcessed(int64_t(state.iterations()) * files.bytes);
}
BENCHMARK(BM_OpenFiftyFullFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10000-entry search result (every 50th entry of each file, the last ones matching
// nothing) linked against fifty full files.
void BM_LinkResultAgainstFiftyFiles(benchmark::State& state) {
    FiftyFiles& files = fiftyFiles();
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p(platform, &frame);
    OpenFiles(p, files.dir.path() + QStringLiteral("/*.dat"));
    const int r = -1;
    FormSlot& result = p.forms[r];
    result.net = 1;
    result.caption = QStringLiteral("NIFTY-Serve [検索結果]");
    const QString prefix = QStringLiteral("FGAL/3          ");
    // Steps of 50 take entries 1, 51, ... 9951, which is 200 per file. Files 1 to 49 give 9800 and
    // the last one stops after 100 more, at 9900, which leaves room for 100 entries without a
    // source.
    for (int f = 1; f <= kFiles && result.entryCount() < kEntries - 100; ++f)
        for (int i = 1; i <= kEntries && result.entryCount() < kEntries - 100; i += 50)
            p.forms.appendEntry(r, prefix + p.forms[f].entry(i));
    while (result.entryCount() < kEntries)
        p.forms.appendEntry(
            r, prefix + QStringLiteral("   1  no such entry %1").arg(result.entryCount()));
    for (auto _ : state) {
        LinkResultEntries(p, r);
        benchmark::DoNotOptimize(result.links.data());
    }
    int linked = 0;
    // A link whose form is 0 has no source file, so the counter shows how many entries found one
    // in the last pass.
    for (const SourceLink& l : result.links)
        linked += l.form != 0;
    state.counters["linked"] = linked;
}
BENCHMARK(BM_LinkResultAgainstFiftyFiles)->Unit(benchmark::kMillisecond);

// Returns the number after the key in kB, or -1 if no line has it. The added colon keeps a key
// from matching a longer name that starts the same way, and stol skips the blanks before the
// number and stops at the unit.
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, k.size(), k) == 0)
            return std::stol(line.substr(k.size()));
    return -1;
}

// Memory held by fifty open full files, per byte of file.
void BM_MemoryOfFiftyFullFiles(benchmark::State& state) {
    FiftyFiles& files = fiftyFiles();
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p(platform, &frame);
    double heapPerByte = 0, rssPerByte = 0;
    for (auto _ : state) {
        // Gives freed heap pages back to the system first. Otherwise the files could fill pages
        // left by earlier benchmarks, and the resident size would grow by less than they take.
        malloc_trim(0);
        const size_t heapBefore = mallinfo2().uordblks;
        const long rssBefore = statusKb("VmRSS");
        OpenFiles(p, files.dir.path() + QStringLiteral("/*.dat"));
        const size_t heapAfter = mallinfo2().uordblks;
        const long rssAfter = statusKb("VmRSS");
        heapPerByte = double(heapAfter - heapBefore) / double(files.bytes);
        rssPerByte = double(rssAfter - rssBefore) * 1024.0 / double(files.bytes);
        state.PauseTiming();
        CloseAllCommand(p);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(files.bytes) / 1e6;
    state.counters["heap_per_file_byte"] = heapPerByte;
    state.counters["rss_per_file_byte"] = rssPerByte;
    // VmHWM is the peak of the whole process, so benchmarks that ran earlier count in it too.
    state.counters["VmHWM_MB"] = double(statusKb("VmHWM")) / 1024.0;
}
BENCHMARK(BM_MemoryOfFiftyFullFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
