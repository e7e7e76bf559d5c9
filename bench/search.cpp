// SPDX-License-Identifier: GPL-3.0-or-later
// The search run in the core: every step of a data-name search with three criteria, a date
// search and a size search over fifty full catalogues (500 000 entries), run to the end as
// the batch front end runs it. bench/search_vs_grep.sh compares the data-name search with an
// iconv | grep pipeline over the same files.
//
//   bench_search --write-files=DIR   writes the fifty catalogues into DIR and ends
//   KESTRIN_SEARCH_BENCH_DIR=DIR     searches the catalogues of DIR instead of generated ones
#include "search/Search.h"
#include "catalogue/DataFile.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "search/SearchRun.h"
#include "support/FakePlatform.h"

#include "Catalogues.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <memory>

using namespace kestrin;

namespace {

using namespace kestrin::bench;

// Fifty catalogues, generated or read from KESTRIN_SEARCH_BENCH_DIR.
std::vector<QByteArray> catalogues() {
    std::vector<QByteArray> out;
    const QString dir = qEnvironmentVariable("KESTRIN_SEARCH_BENCH_DIR");
    if (dir.isEmpty()) {
        for (int k = 1; k <= kFiles; ++k)
            out.push_back(catalogue(kEntries, k));
        return out;
    }
    for (const QString& name :
         QDir(dir).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        QFile f(dir + u'/' + name);
        if (f.open(QIODevice::ReadOnly))
            out.push_back(f.readAll());
    }
    return out;
}

// A program with the catalogues open in slots 1, 2, ...
struct Loaded {
    test::FakePlatform platform;
    Program p{platform};
    Loaded() {
        p.settings.soundOn = false;
        int form = 0;
        for (const QByteArray& bytes : catalogues()) {
            ++form;
            readDataFile(p.forms, p.nets, form, bytes);
            p.forms[form].caption = QStringLiteral("NIFTY-Serve [F%1.DAT]").arg(form);
            ++p.forms.OpenDataCount;
        }
    }
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

void runSearch(benchmark::State& state, const SearchRequest& request) {
    Program& p = loaded().p;
    int64_t hits = 0;
    for (auto _ : state) {
        SearchRun run(p, request);
        run.load();
        run.runToEnd();
        hits = run.hits;
        state.PauseTiming();
        for (int r = -FormTable::kMaxResults; r <= -1; ++r)
            p.forms.freeSlot(r);
        p.forms.OpenResultCount = 0;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * p.forms.totals().entryCount);
    state.counters["hits"] = double(hits);
}

void BM_DataNameThreeCriteria(benchmark::State& state) {
    SearchRequest r;
    r.SearchMode = 11;
    for (int i = 0; i < 3; ++i)
        r.SearchCriteria[size_t(i)] = QString::fromUtf16(kCriteria[i]);
    runSearch(state, r);
}
BENCHMARK(BM_DataNameThreeCriteria)->Unit(benchmark::kMillisecond);

void BM_DateOnOrAfter(benchmark::State& state) {
    SearchRequest r;
    r.SearchMode = 13;
    r.SearchCriteria[0] = QStringLiteral("97/12/20");
    runSearch(state, r);
}
BENCHMARK(BM_DateOnOrAfter)->Unit(benchmark::kMillisecond);

void BM_SizeAtMost(benchmark::State& state) {
    SearchRequest r;
    r.SearchMode = 24;
    r.SearchCriteria[0] = QStringLiteral("8000");
    runSearch(state, r);
}
BENCHMARK(BM_SizeAtMost)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char prefix[] = "--write-files=";
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) != 0)
            continue;
        const QString dir = QString::fromLocal8Bit(argv[i] + sizeof prefix - 1);
        QDir().mkpath(dir);
        for (int k = 1; k <= kFiles; ++k) {
            QFile f(dir + QStringLiteral("/fgal%1.dat").arg(k, 2, 10, QChar(u'0')));
            if (!f.open(QIODevice::WriteOnly) || f.write(catalogue(kEntries, k)) < 0)
                return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
