// SPDX-License-Identifier: GPL-3.0-or-later
// The archive road in the core: a catalogue read from its bytes and searched with three
// data-name criteria, file after file, as "kestrin-cli search --format tsv" does on each of
// its threads. bench/archive_vs_iconv.sh times the whole commands over a generated tree.
//
//   bench_archive --write-tree=DIR [--files=N] [--entries=M]
//       writes N catalogues (3000) of M entries (1000) into DIR, a hundred to a folder, and ends
#include "catalogue/CatalogueText.h"
#include "program/NetTable.h"
#include "search/ArchiveCriteria.h"

#include "Catalogues.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <cstring>

using namespace kestrin;

namespace {

void BM_ReadAndSearchOneCatalogue(benchmark::State& state) {
    const QByteArray bytes = bench::catalogue(int(state.range(0)), 7);
    SearchRequest r;
    r.SearchMode = 11;
    for (size_t i = 0; i < 3; ++i)
        r.SearchCriteria[i] = QString::fromUtf16(bench::kCriteria[i]);
    const ArchiveCriteria criteria({r});
    const NetTable nets;
    CatalogueText c;
    std::vector<int> hits;
    for (auto _ : state) {
        c.read(std::string_view(bytes.constData(), size_t(bytes.size())), nets);
        criteria.findHits(c, nets, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadAndSearchOneCatalogue)->Arg(1000)->Arg(10000);

const char* option(int argc, char** argv, const char* name) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0)
            return argv[i] + n;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* dir = option(argc, argv, "--write-tree=")) {
        const char* files = option(argc, argv, "--files=");
        const char* entries = option(argc, argv, "--entries=");
        const int n = files ? std::atoi(files) : 3000;
        const int m = entries ? std::atoi(entries) : 1000;
        for (int k = 0; k < n; ++k) {
            // NIFTY-Serve forums of a hundred libraries each, as a collector keeps them.
            const QString folder = QString::fromLocal8Bit(dir) +
                                   QStringLiteral("/forum%1").arg(k / 100, 3, 10, QChar(u'0'));
            if (k % 100 == 0)
                QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/LIB%1.DAT").arg(k % 100, 2, 10, QChar(u'0')));
            if (!f.open(QIODevice::WriteOnly) || f.write(bench::catalogue(m, k + 1)) < 0)
                return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
