// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Utf8Writer.h"

#include "text/Cp932.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin::cli {

namespace {

constexpr size_t kBufferSize = 1 << 16;
// The longest a single UTF-16 unit or surrogate pair can take in UTF-8.
constexpr size_t kMaxUnit = 4;

} // namespace

Utf8Writer::Utf8Writer(std::FILE* file)
    : file_(file), terminal_(::isatty(::fileno(file)) == 1), buffer_(new char[kBufferSize]),
      at_(buffer_.get()), end_(buffer_.get() + kBufferSize) {}

Utf8Writer::~Utf8Writer() {
    flush();
}

void Utf8Writer::fail() {
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

void Utf8Writer::drain() {
    const size_t n = size_t(at_ - buffer_.get());
    at_ = buffer_.get();
    if (n == 0 || error_ != 0)
        return;
    errno = 0;
    if (std::fwrite(buffer_.get(), 1, n, file_) != n)
        fail();
}

void Utf8Writer::flush() {
    drain();
    if (error_ != 0)
        return;
    errno = 0;
    if (std::fflush(file_) != 0)
        fail();
}

void Utf8Writer::writeBytes(std::string_view utf8) {
    if (utf8.size() < kBufferSize / 4) {
        write(utf8);
        return;
    }
    drain();
    if (error_ != 0)
        return;
    errno = 0;
    if (std::fwrite(utf8.data(), 1, utf8.size(), file_) != utf8.size())
        fail();
}

namespace {

// Writes text with its control characters (C0 but tab, DEL, C1) in caret notation, through
// put(QStringView) for the text and put(std::string_view) for the carets.
template <typename Put> void putShown(QStringView text, Put&& put) {
    auto control = [](char16_t c) { return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F); };
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!control(c))
            continue;
        put(text.mid(from, i - from));
        from = i + 1;
        char caret[4];
        size_t n = 0;
        if (c >= 0x80) {
            caret[n++] = 'M';
            caret[n++] = '-';
        }
        caret[n++] = '^';
        caret[n++] = c == 0x7F ? '?' : char((c & 0x1F) + 0x40);
        put(std::string_view(caret, n));
    }
    put(text.mid(from));
}

} // namespace

void Utf8Writer::writeShown(QStringView text) {
    if (!terminal_) {
        write(text);
        return;
    }
    putShown(text, [this](auto piece) { write(piece); });
}

// room(1) leaves at least one free byte, so each pass copies something and text longer than the
// buffer goes out in pieces.
void Utf8Writer::write(std::string_view utf8) {
    while (!utf8.empty()) {
        char* p = room(1);
        const size_t n = std::min(utf8.size(), size_t(end_ - p));
        std::memcpy(p, utf8.data(), n);
        at_ = p + n;
        utf8.remove_prefix(n);
    }
}

namespace {

// Encodes from s towards e into p, up to stop (which leaves room for one unit's bytes);
// gives where p ends and moves s past what was encoded.
char* encodeUtf8(const char16_t*& s, const char16_t* const e, char* p, char* const stop,
                 char* const end) {
    while (s < e && p <= stop) {
#if defined(__SSE2__)
        // Runs of ASCII, eight units at a time (tried only where a run starts).
        while (e - s >= 8 && *s < 0x80 && end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i high = _mm_and_si128(v, _mm_set1_epi16(short(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            s += 8;
            p += 8;
        }
        if (s >= e || p > stop)
            break;
#endif
        const char16_t c = *s++;
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (cp932::isPlaceholder(c)) {
            *p++ = char(0xEF); // U+FFFD
            *p++ = char(0xBF);
            *p++ = char(0xBD);
        } else if (c <= 0xDBFF && s < e && *s >= 0xDC00 && *s <= 0xDFFF &&
                   !cp932::isPlaceholder(*s)) {
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*s++ - 0xDC00);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            // A surrogate without its partner: as the toolkit's own conversion writes it.
            const QByteArray b = QString(QChar(c)).toUtf8();
            std::memcpy(p, b.constData(), std::min<size_t>(size_t(b.size()), kMaxUnit));
            p += std::min<size_t>(size_t(b.size()), kMaxUnit);
        }
    }
    return p;
}

} // namespace

void Utf8Writer::write(QStringView text) {
    const char16_t* s = text.utf16();
    const char16_t* const e = s + text.size();
    while (s < e) {
        // Room for a stretch of the text at its longest (three bytes a unit), at most what
        // the buffer holds.
        char* p = room(std::min<size_t>(size_t(e - s) * 3, kBufferSize / 2));
        at_ = encodeUtf8(s, e, p, end_ - kMaxUnit, end_);
    }
}

void appendShownUtf8(QByteArray& out, QStringView text, bool terminal) {
    if (!terminal) {
        appendUtf8(out, text);
        return;
    }
    putShown(text, [&out](auto piece) {
        if constexpr (std::is_same_v<decltype(piece), std::string_view>)
            out.append(piece.data(), qsizetype(piece.size()));
        else
            appendUtf8(out, piece);
    });
}

void appendUtf8(QByteArray& out, QStringView text) {
    const char16_t* s = text.utf16();
    const char16_t* const e = s + text.size();
    const qsizetype from = out.size();
    // Three bytes a unit at the longest, and room for the last unit's four.
    out.resize(from + text.size() * 3 + qsizetype(kMaxUnit));
    char* const begin = out.data();
    char* const end = begin + out.size();
    char* const p = encodeUtf8(s, e, begin + from, end - kMaxUnit, end);
    out.resize(p - begin);
}

// "a\r\nb\rc" goes out as "a", "b" and "c" with a line feed after the first two; the last write()
// takes what follows the final CR.
void Utf8Writer::writeLines(QStringView text) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r')
            continue;
        write(text.mid(from, i - from));
        write(std::string_view("\n"));
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    write(text.mid(from));
}

void Utf8Writer::endLine() {
    *room(1) = '\n';
    ++at_;
    if (terminal_)
        flush();
}

Utf8Writer& standardOutput() {
    static Utf8Writer out(stdout);
    return out;
}

void writeError(std::string_view utf8) {
    standardOutput().flush();
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

int finishOutput(int status) {
    Utf8Writer& out = standardOutput();
    out.flush();
    // What was written past the writer (help texts) is checked as well.
    int error = out.error();
    errno = 0;
    if (error == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        error = errno != 0 ? errno : EIO;
    if (error == 0)
        return status;
    const std::string message =
        std::string("kestrin-cli: cannot write the output: ") + std::strerror(error) + '\n';
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
    return status == 0 ? 1 : status;
}

void exitNow(int status) {
    status = finishOutput(status);
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace kestrin::cli
