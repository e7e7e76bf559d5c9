// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a large NIFTY-Serve log into 50 open data files, with and without the recognition of
// its encoding, and from UTF-8, EUC-JP and ISO-2022-JP, against only decoding the same log. The
// log is made here: 20 forums of 10 libraries, 1250 listed entries each (about 250 000 lines,
// 20 MB); the first 50 libraries have open data files that lack, miss or hold older versions of
// some listed entries, so every kind of merge step runs.
//
// The whole import as kestrin-cli import runs it: fifty data files of about 9 000 entries opened
// from disk, a log of 18 MB listing the newest 5 000 of each library merged into them (some
// 20 000 entries added, 30 000 updated, 7 500 removed, marked ones recorded in the day's deletion
// file), and every file saved; against decoding that log.
//   bench_import --write-files=DIR   writes those files (fgal01.dat ..., big.log) into DIR and
//                                    ends (for bench/import_vs_decode.sh)

#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "import/ImportContext.h"
#include "import/LogImport.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/NetDetect.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"
#include "text/Encoding.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <vector>

namespace {

using namespace kestrin;

constexpr int kForums = 20;
constexpr int kLibrariesPerForum = 10;
constexpr int kEntries = 1250;
constexpr int kOpenLibraries = 50;

QString entryLine(int library, int n, int count, bool renamed) {
    return QStringLiteral("%1  %2 96/%3/%4 %5 %6 B %7")
        .arg(n, 4)
        .arg(QStringLiteral("ABC%1").arg(library * 7 + n % 13, 5, 10, QLatin1Char('0')))
        .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
        .arg(1000 + n * 37, 7)
        .arg(count, 4)
        .arg(QStringLiteral("F%1.LZH  画像データ 第%2弾 ﾌﾙｶﾗｰ版 %3")
                 .arg(n, 5, 10, QLatin1Char('0'))
                 .arg(n)
                 .arg(renamed ? QStringLiteral("改訂") : QStringLiteral("初版")));
}

QString goWord(int forum) {
    return QStringLiteral("FORUM%1").arg(forum, 2, 10, QLatin1Char('0'));
}

struct Corpus {
    QByteArray log;
    int64_t lines = 0;
    // The open data files: library index, Command and entries with their marks.
    struct Form {
        QString command;
        std::vector<QString> entries;
        std::vector<MarkState> marks;
    };
    std::vector<Form> forms;
};

const Corpus& corpus() {
    static const Corpus c = [] {
        Corpus c;
        auto add = [&](const QString& l) {
            cp932::encodeAppend(l, c.log);
            c.log += "\r\n";
            ++c.lines;
        };
        add(QStringLiteral("ようこそNIFTY-Serveへ"));
        for (int f = 0; f < kForums; ++f) {
            add(QStringLiteral("＜画像フォーラム %1＞                                      ")
                    .arg(f) +
                goWord(f));
            add(QStringLiteral("＞  4"));
            for (int lib = 1; lib <= kLibrariesPerForum; ++lib) {
                const int library = f * kLibrariesPerForum + lib - 1;
                add(QStringLiteral("－ LIB %1 ライブラリ %2 －").arg(lib, 2).arg(library));
                add(QStringLiteral("番号  ID       登録日付 バイト  参照   データ名"));
                for (int n = kEntries; n >= 1; --n) {
                    if (n % 97 == 0)
                        continue; // withdrawn since the file was saved
                    add(entryLine(library, n, 100 + n % 50, n % 50 == 0));
                    if (n % 20 == 0)
                        add(QStringLiteral("＞"));
                }
                if (library < kOpenLibraries) {
                    Corpus::Form form;
                    form.command = goWord(f) + u'/' + QString::number(lib);
                    for (int n = kEntries; n >= 1; --n) {
                        if (n % 10 == 0)
                            continue; // new in the log
                        form.entries.push_back(
                            entryLine(library, n, 100 + n % 50 - (n % 7 == 0), false));
                        form.marks.push_back(n % 13 == 0 ? MarkState::ExistingMark
                                                         : MarkState::Unmarked);
                    }
                    c.forms.push_back(std::move(form));
                }
            }
            add(QStringLiteral("FGAL File Finder    FGALFF"));
        }
        return c;
    }();
    return c;
}

void openForms(Program& p) {
    const Corpus& c = corpus();
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        p.forms.freeSlot(f);
        const Corpus::Form& form = c.forms[size_t(f - 1)];
        FormSlot& s = p.forms[f];
        s.net = NetTable::NiftyServe;
        s.Command = form.command;
        s.caption = QStringLiteral("NIFTY-Serve [F.DAT]");
        for (size_t i = 0; i < form.entries.size(); ++i)
            p.forms.appendEntry(f, form.entries[i], form.marks[i]);
    }
    p.CurrentForm = 0;
}

void BM_DecodeOnly(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        LogSource log(c.log);
        QString line;
        int64_t chars = 0;
        while (log.next(line))
            chars += line.size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * c.log.size());
    state.counters["lines"] = double(c.lines);
}

// The log in another encoding, as `iconv -f CP932 -t to` converts it.
QByteArray reencoded(const QByteArray& cp932, const char* to) {
    QByteArray out(cp932.size() * 4 + 64, '\0');
    iconv_t cd = iconv_open(to, "CP932");
    if (cd == iconv_t(-1))
        return {};
    char* in = const_cast<char*>(cp932.constData());
    size_t inLeft = size_t(cp932.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    out.truncate(ok ? o - out.constData() : 0);
    return out;
}

// The import of one log: without recognition (the log handed to the reader as Shift-JIS), or
// recognised first as every import reads its files.
void importLog(benchmark::State& state, const QByteArray& bytes, bool recognise) {
    if (bytes.isEmpty()) {
        state.SkipWithError("no log");
        return;
    }
    test::TempDir dir;
    test::FakePlatform platform;
    Program p(platform);
    p.settings.soundOn = false;
    ImportCounters counts;
    for (auto _ : state) {
        state.PauseTiming();
        openForms(p);
        platform.shown.clear();
        ImportContext ctx;
        ctx.logFolder = dir.path() + u'/';
        ctx.logName = QStringLiteral("big.log");
        QByteArray input = bytes; // shared, not copied
        state.ResumeTiming();
        LogSource log(std::move(input), recognise ? TextEncoding::Auto : TextEncoding::Cp932);
        if (detectNetInLog(log) == NetTable::NiftyServe)
            ReadNiftyLog(p, ctx, log);
        counts = ctx.counters;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["added"] = double(counts.added);
    state.counters["updated"] = double(counts.updated);
    state.counters["deleted"] = double(counts.deleted);
}

void BM_ImportIntoFiftyFiles(benchmark::State& state) {
    importLog(state, corpus().log, false);
}

void BM_ImportIntoFiftyFilesRecognised(benchmark::State& state) {
    importLog(state, corpus().log, true);
}

// The same log saved in UTF-8, EUC-JP and ISO-2022-JP: recognised, and each line decoded
// from it as the reader asks for it.
void BM_ImportUtf8IntoFiftyFiles(benchmark::State& state) {
    static const QByteArray utf8 = reencoded(corpus().log, "UTF-8");
    importLog(state, utf8, true);
}

void BM_ImportEucJpIntoFiftyFiles(benchmark::State& state) {
    static const QByteArray euc = reencoded(corpus().log, "EUC-JP-MS");
    importLog(state, euc, true);
}

void BM_ImportIso2022JpIntoFiftyFiles(benchmark::State& state) {
    static const QByteArray jis = reencoded(corpus().log, "ISO-2022-JP-3");
    importLog(state, jis, true);
}

// Recognition alone over the Shift-JIS log: the one more pass over its bytes.
void BM_RecogniseShiftJisLog(benchmark::State& state) {
    const QByteArray& log = corpus().log;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            recogniseEncoding(std::string_view(log.constData(), size_t(log.size()))));
    state.SetBytesProcessed(int64_t(state.iterations()) * log.size());
}

// The files of the whole import: fifty catalogues and the log.
constexpr int kFullLibraries = 50;
constexpr int kFullNewest = 9400; // the newest entry's number
constexpr int kFullListed = 5000; // the log lists entries kFullNewest down to this many below

struct FullImport {
    std::vector<QByteArray> catalogues;
    QByteArray log;
};

const FullImport& fullImport() {
    static const FullImport c = [] {
        FullImport c;
        auto add = [&](const QString& l) {
            cp932::encodeAppend(l, c.log);
            c.log += "\r\n";
        };
        add(QStringLiteral("ようこそNIFTY-Serveへ"));
        for (int f = 0; f < kFullLibraries / kLibrariesPerForum; ++f) {
            add(QStringLiteral("＜画像フォーラム %1＞                                      ")
                    .arg(f) +
                goWord(f));
            add(QStringLiteral("＞  4"));
            for (int lib = 1; lib <= kLibrariesPerForum; ++lib) {
                const int library = f * kLibrariesPerForum + lib - 1;
                add(QStringLiteral("－ LIB %1 ライブラリ %2 －").arg(lib, 2).arg(library));
                add(QStringLiteral("番号  ID       登録日付 バイト  参照   データ名"));
                for (int n = kFullNewest; n > kFullNewest - kFullListed; --n) {
                    if (n % 33 == 0)
                        continue; // withdrawn since the file was saved
                    add(entryLine(library, n, 100 + n % 50, n % 250 == 0));
                    if (n % 20 == 0)
                        add(QStringLiteral("＞"));
                }
                QString file = QStringLiteral("NetName=NIFTY-Serve\r\nCommand=") + goWord(f) +
                               u'/' + QString::number(lib) +
                               QStringLiteral("\r\nMsg1=＜画像フォーラム＞\r\n");
                for (int n = kFullNewest; n >= 1; --n) {
                    if (n > kFullNewest - kFullListed && n % 12 == 0)
                        continue; // new in the log
                    if (n % 13 == 0)
                        file += u'*';
                    file += entryLine(library, n, 100 + n % 50 - (n % 7 == 0), false) +
                            QStringLiteral("\r\n");
                }
                c.catalogues.push_back(cp932::encode(file));
            }
            add(QStringLiteral("FGAL File Finder    FGALFF"));
        }
        return c;
    }();
    return c;
}

QString fullFileName(int k) {
    return QStringLiteral("fgal%1.dat").arg(k + 1, 2, 10, QLatin1Char('0'));
}

bool writeFullImport(const QString& dir) {
    const FullImport& c = fullImport();
    QDir().mkpath(dir);
    for (size_t k = 0; k < c.catalogues.size(); ++k) {
        QFile f(dir + u'/' + fullFileName(int(k)));
        if (!f.open(QIODevice::WriteOnly) || f.write(c.catalogues[k]) < 0)
            return false;
    }
    QFile log(dir + QStringLiteral("/big.log"));
    return log.open(QIODevice::WriteOnly) && log.write(c.log) >= 0;
}

void BM_DecodeFullImportLog(benchmark::State& state) {
    const QByteArray& bytes = fullImport().log;
    for (auto _ : state) {
        LogSource log(bytes);
        QString line;
        int64_t chars = 0;
        while (log.next(line))
            chars += line.size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Opening the fifty files, importing the log and saving every changed file, as kestrin-cli
// import does; the files are put back between the rounds, outside the figure.
void BM_OpenImportAndSaveFiftyFiles(benchmark::State& state) {
    const FullImport& c = fullImport();
    test::TempDir dir;
    const QString logPath = dir.write(QStringLiteral("big.log"), c.log);
    QDir().mkpath(dir.path() + QStringLiteral("/files"));
    ImportCounters counts;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 0; k < c.catalogues.size(); ++k)
            dir.write(QStringLiteral("files/") + fullFileName(int(k)), c.catalogues[k]);
        QDir(dir.path() + QStringLiteral("/home")).removeRecursively();
        test::FakePlatform platform;
        auto p = std::make_unique<Program>(platform);
        p->settings.soundOn = false;
        state.ResumeTiming();
        OpenFiles(*p, dir.path() + QStringLiteral("/files/*.dat"));
        counts = ImportLogs(*p, {logPath});
        SaveBatch batch(*p);
        for (int f = 1; f <= FormTable::kMaxData; ++f)
            if (p->forms[f].inUse() && p->forms[f].changed)
                batch.stage(f);
        batch.commit();
        for (int f = 1; f <= FormTable::kMaxData; ++f) {
            if (!p->forms[f].inUse() || !p->forms[f].changed)
                continue;
            p->CurrentForm = f;
            if (!batch.save())
                state.SkipWithError("a file was not saved");
        }
        state.PauseTiming();
        if (p->forms.OpenDataCount != kFullLibraries)
            state.SkipWithError("not every file opened");
        p.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * c.log.size());
    state.counters["added"] = double(counts.added);
    state.counters["updated"] = double(counts.updated);
    state.counters["deleted"] = double(counts.deleted);
}

BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoFiftyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoFiftyFilesRecognised)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportUtf8IntoFiftyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportEucJpIntoFiftyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIso2022JpIntoFiftyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecogniseShiftJisLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFullImportLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenImportAndSaveFiftyFiles)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char prefix[] = "--write-files=";
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
            return writeFullImport(QString::fromLocal8Bit(argv[i] + sizeof prefix - 1)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
