// SPDX-License-Identifier: GPL-3.0-or-later
// Converting a 20 MB PACK13000 file of NIFTY-Serve and a 20 MB ゆいNET "999" listing, each
// against only decoding the same bytes line by line. Both inputs are made here.

#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"
#include "platform/Files.h"
#include "text/Cp932.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kestrin;

// A floor in encoded bytes, not an exact size: both generators test it before adding a line, so an
// input ends less than one line past it.
constexpr qsizetype kTarget = 20 * 1024 * 1024;

// Appends the line as CP932 followed by CR LF. The generators' size checks therefore count encoded
// bytes, where a kanji takes two.
void add(QByteArray& out, const QString& line) {
    cp932::encodeAppend(line, out);
    out += "\r\n";
}

// One forum of 30 libraries, then entry lines spread over them up to 20 MB.
const QByteArray& packInput() {
    // Built on the first call and kept until exit, so decoding and converting are measured over
    // the same bytes. Callers fetch it ahead of their timed loop, which keeps the generation out
    // of the figures.
    static const QByteArray bytes = [] {
        QByteArray b;
        add(b, QStringLiteral("＜画像・ＣＧフォーラム＞") + QString(30, u' ') +
                   QStringLiteral("FGALA"));
        add(b, QStringLiteral("番号　総数　登録済　最新　　ライブラリ名"));
        // Both %1 are filled by the one arg call: row 3 gets "  3" at its start and again in the
        // library's name.
        for (int n = 1; n <= kPackLibraries; ++n)
            add(b, QStringLiteral("%1  1250  1250  96/11/28  ライブラリ %1 の作品").arg(n, 3));
        add(b, QStringLiteral("-----------------------------------------------------------"));
        // Neighbouring entries go to different libraries, so the conversion cannot handle one
        // library's entries as a single run. With 30 libraries, i = 0 gives library 1, entry 1,
        // and i = 30 gives library 1 again, entry 31. Entry numbers start over at 1 when i reaches
        // 9999.
        for (int i = 0; b.size() < kTarget; ++i)
            add(b,
                QStringLiteral("%1 %2  ABC%3 96/%4/%5  %6  %7 B F%8.LZH  画像データ 第%9弾 ﾌﾙｶﾗｰ版")
                    .arg(1 + i % kPackLibraries, 2)
                    .arg(i % 9999 + 1, 4)
                    .arg(i % 99999, 5, 10, QLatin1Char('0'))
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(1000 + i % 900000, 7)
                    .arg(i % 1000, 4)
                    .arg(i % 99999, 5, 10, QLatin1Char('0'))
                    .arg(i % 100));
        return b;
    }();
    return bytes;
}

const QByteArray& yuiInput() {
    static const QByteArray bytes = [] {
        QByteArray b;
        add(b, QStringLiteral("＊＊＊ ゆいNET  Ｆ１２  ファイル一覧 ＊＊＊"));
        add(b, QStringLiteral(" No ファイル名  ｻｲｽﾞ 登録日   登録者ID コメント"));
        // For i = 0 the line begins "  1:SONG0000.LZH  1K 96/01/01 YUI00000". The name fills its
        // 12 columns exactly, so the size follows with no gap but its own padding. The running
        // number returns to 1 at i = 999.
        for (int i = 0; b.size() < kTarget; ++i)
            add(b,
                QStringLiteral("%1:%2%3K 96/%4/%5 YUI%6 ＭＩＤＩデータ 第%7番 ＧＳ対応")
                    .arg(i % 999 + 1, 3)
                    .arg(QStringLiteral("SONG%1.LZH").arg(i % 9999, 4, 10, QLatin1Char('0')), -12)
                    .arg(1 + i % 900, 3)
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i % 99999, 5, 10, QLatin1Char('0'))
                    .arg(i % 100));
        return b;
    }();
    return bytes;
}

// The baseline for a conversion: splits and decodes the input, keeping only the sum of the decoded
// lengths. That sum goes to DoNotOptimize so the decoding cannot be dropped as unused.
void decodeOnly(benchmark::State& state, const QByteArray& in) {
    for (auto _ : state) {
        int64_t chars = 0;
        files::forEachLine(in, [&](const char* b, const char* e) {
            chars += cp932::decode(std::string_view(b, size_t(e - b))).size();
        });
        benchmark::DoNotOptimize(chars);
    }
    // Counts input bytes, as the conversions do, so the rates can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

void BM_DecodePack(benchmark::State& state) {
    decodeOnly(state, packInput());
}

void BM_ConvertPackNifty(benchmark::State& state) {
    const QByteArray& in = packInput();
    size_t outputs = 0;
    for (auto _ : state) {
        const PackResult r = ConvertPack(in, QStringLiteral("NIFTY.TXT"), {}, [](int) {});
        // Copied out because r dies with the round; the counter shows the last round's number of
        // outputs. Freeing r is part of the time.
        outputs = r.outputs.size();
        benchmark::DoNotOptimize(r.outputs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
    state.counters["outputs"] = double(outputs);
}

// A library table that names one library over and over (as a damaged or hostile file may):
// one output per row, each numbered past the ones before. The time per row stays flat.
void BM_ConvertPackRepeatedRow(benchmark::State& state) {
    QByteArray in;
    add(in, QStringLiteral("＜画像フォーラム＞") + QString(30, u' ') + QStringLiteral("FGAL"));
    add(in, QStringLiteral("FORUM>LIB"));
    for (int64_t i = 0; i < state.range(0); ++i)
        add(in, QStringLiteral(" 1  ライブラリ 1"));
    add(in, QStringLiteral("-----"));
    for (auto _ : state) {
        const PackResult r = ConvertPack(in, QStringLiteral("NIFTY.TXT"), {}, [](int) {});
        benchmark::DoNotOptimize(r.outputs.data());
    }
    // Counts rows, not bytes: linear work keeps the rate level over the three sizes, while
    // quadratic work would cut it to about a quarter at each step.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_DecodeYui(benchmark::State& state) {
    decodeOnly(state, yuiInput());
}

void BM_ConvertYui(benchmark::State& state) {
    const QByteArray& in = yuiInput();
    for (auto _ : state) {
        const QByteArray out = ConvertYuiListing(in, 12, [](int) {});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

BENCHMARK(BM_DecodePack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertPackNifty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertPackRepeatedRow)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeYui)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertYui)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
