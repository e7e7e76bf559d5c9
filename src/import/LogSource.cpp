// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/LogSource.h"

#include "frame/StatusBar.h"
#include "import/ImportContext.h"
#include "import/LogReaders.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "text/Encoding.h"
#include "text/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

namespace {

// The first CR or LF at or after p, else end. Neither byte occurs inside a Shift-JIS
// character, so the bytes are searched as they are, sixteen at a time.
[[gnu::always_inline]] inline const char* lineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned hits =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (hits)
            return p + __builtin_ctz(hits);
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

} // namespace

LogSource::LogSource(QByteArray bytes, TextEncoding encoding)
    : bytes_(std::move(bytes)),
      decoder_(encoding != TextEncoding::Auto ? encoding
                                              : recogniseEncoding(std::string_view(
                                                    bytes_.constData(), size_t(bytes_.size())))) {
    p_ = bytes_.constData();
    end_ = p_ + bytes_.size();
}

inline void LogSource::pass(const char* q) {
    if (q < end_ && *q == '\r' && q + 1 < end_ && q[1] == '\n')
        q += 2;
    else if (q < end_)
        ++q;
    p_ = q;
}

bool LogSource::next(QString& line, int64_t* rawBytes) {
    if (p_ >= end_)
        return false;
    const char* q = lineEnd(p_, end_);
    // A string of its own for every line, as long as the line: the readers keep lines.
    line = decoder_.decode(std::string_view(p_, size_t(q - p_)));
    if (rawBytes)
        *rawBytes = q - p_;
    pass(q);
    return true;
}

bool LogSource::nextOfAtLeast(QString& line, int64_t minBytes) {
    if (decoder_.encoding() == TextEncoding::Iso2022Jp) {
        // Its designations carry over: every line is read.
        int64_t bytes = 0;
        while (next(line, &bytes))
            if (bytes >= minBytes)
                return true;
        return false;
    }
    while (p_ < end_) {
        const char* q = lineEnd(p_, end_);
        if (q - p_ >= minBytes) {
            line = decoder_.decode(std::string_view(p_, size_t(q - p_)));
            pass(q);
            return true;
        }
        pass(q);
    }
    return false;
}

void LogSource::finish() {
    QString line;
    while (next(line)) {
    }
}

ReadProgress::ReadProgress(Program& p, int64_t total) : p_(p), total_(total) {
    BeginGauge(p_);
}

void ReadProgress::recount() {
    const int percent = percentOf(done_, total_);
    if (percent != last_) {
        last_ = percent;
        UpdateGauge(p_, percent);
    }
    // The first count above done_ with a greater percentage, found by halving: the total
    // itself shows 100, and nothing passes 100.
    if (percent >= 100 || done_ >= total_) {
        next_ = INT64_MAX;
        return;
    }
    int64_t lo = done_, hi = total_; // percentOf(lo) == percent < percentOf(hi)
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (percentOf(mid, total_) > percent)
            hi = mid;
        else
            lo = mid;
    }
    next_ = hi;
}

void ReadProgress::end() {
    EndGauge(p_);
}

namespace {

template <typename Read> void readFile(Program& p, ImportContext& ctx, Read read) {
    Result<QByteArray> bytes = files::readAll(ctx.logPath());
    if (!bytes) {
        ctx.pendingError = bytes.message();
        return;
    }
    LogSource log(std::move(*bytes), TextEncoding::Auto);
    read(p, ctx, log);
}

} // namespace

void LogNif(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadNiftyLog);
}
void LogPcv(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadPcVanLog);
}
void LogYui(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadYuiNetLog);
}
void LogTky(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadTokyoBbsLog);
}

} // namespace kestrin
