// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin::cp932 {
namespace {

// Converts between CP932 bytes and UTF-16 through lookup tables that iconv fills once, on first
// use. Decoding turns a byte that fits no character into the placeholder unit 0xDC00 plus the
// byte, and encoding turns a placeholder back into that byte, so undecodable input survives a
// round trip. The decode functions share decodeText(); the encode functions share encodeInto(),
// whose byte counts byteLength() must match.
constexpr char16_t kInvalid = 0xFFFF; // not a character CP932 can produce

// The bytes between the two ranges, 0xA0 to 0xDF, stand alone; half-width katakana lie there.
bool isLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

struct Tables {
    std::array<char16_t, 256> single{}; // kInvalid where the byte is a lead or bad
    std::vector<char16_t> twoByte;      // (lead << 8 | trail) -> char, kInvalid if none
    std::vector<uint16_t> encodeTable;  // char -> code (one byte < 0x100, else two)
    std::vector<uint8_t> encodeKnown;   // 1 where encodeTable holds a code

    // iconv's UTF-16LE output is read directly as char16_t, which relies on a little-endian host.
    // A missing converter throws, so no half-filled table is ever used.
    Tables() : twoByte(65536, kInvalid), encodeTable(65536, 0), encodeKnown(65536, 0) {
        iconv_t dec = iconv_open("UTF-16LE", "CP932");
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        if (dec == iconv_t(-1) || enc == iconv_t(-1))
            throw std::runtime_error("iconv has no CP932 converter");
        auto decodeOne = [&](const unsigned char* in, size_t len) -> char16_t {
            // Returns the converter to its initial state, so that a sequence refused before cannot
            // affect this one.
            iconv(dec, nullptr, nullptr, nullptr, nullptr);
            char* inp = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
            size_t inLeft = len;
            char16_t outBuf[4];
            char* outp = reinterpret_cast<char*>(outBuf);
            size_t outLeft = sizeof outBuf;
            if (iconv(dec, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
                return kInvalid;
            // A table cell holds one UTF-16 unit, so a result of any other length counts as
            // invalid.
            if (sizeof outBuf - outLeft != 2)
                return kInvalid;
            return outBuf[0];
        };
        for (int b = 0; b < 256; ++b) {
            unsigned char c = static_cast<unsigned char>(b);
            single[b] = isLead(c) ? kInvalid : decodeOne(&c, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                unsigned char two[2] = {static_cast<unsigned char>(lead),
                                        static_cast<unsigned char>(trail)};
                // Lead and trail form the index: 0x82 and 0xA0 fill cell 0x82A0 with あ. Pairs that
                // iconv refuses stay kInvalid.
                twoByte[(lead << 8) | trail] = decodeOne(two, 2);
            }
        }
        // The encoding of each character is what iconv writes for it, so duplicate codes
        // come back in their standard form.
        auto encodeOne = [&](char16_t ch, uint16_t& code) -> bool {
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
            char16_t inBuf[1] = {ch};
            char* inp = reinterpret_cast<char*>(inBuf);
            size_t inLeft = 2;
            unsigned char outBuf[8];
            char* outp = reinterpret_cast<char*>(outBuf);
            size_t outLeft = sizeof outBuf;
            if (iconv(enc, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
                return false;
            size_t n = sizeof outBuf - outLeft;
            if (n == 1)
                code = outBuf[0];
            else if (n == 2)
                code = uint16_t((outBuf[0] << 8) | outBuf[1]);
            else
                return false;
            return true;
        };
        // Only characters that some CP932 code decodes to are learned. A character met again under
        // a duplicate code is skipped, since its code comes from iconv and not from the cell it
        // was found in.
        auto learn = [&](char16_t ch) {
            if (ch == kInvalid || encodeKnown[ch])
                return;
            uint16_t code = 0;
            if (encodeOne(ch, code)) {
                encodeTable[ch] = code;
                // The flag is needed beside the code because 0 is itself a valid code, that of
                // U+0000.
                encodeKnown[ch] = 1;
            }
        };
        for (char16_t ch : single)
            learn(ch);
        for (char16_t ch : twoByte)
            learn(ch);
        iconv_close(dec);
        iconv_close(enc);
    }
};

// Built by the first caller; the language makes other threads wait meanwhile. If the constructor
// throws, the next call tries again.
const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

namespace {
qsizetype decodeText(std::string_view bytes, QString& out);
} // namespace

QString decode(std::string_view bytes) {
    QString out;
    decodeText(bytes, out);
    return out;
}

// Adds to the caller's count without resetting it, so one counter can total several texts.
QString decode(std::string_view bytes, int64_t& placeholders) {
    QString out;
    placeholders += decodeText(bytes, out);
    return out;
}

namespace {

// Replaces the content of out and returns the number of placeholders written.
[[gnu::always_inline]] inline qsizetype decodeText(std::string_view bytes, QString& out) {
    const Tables& t = tables();
    // One character at most per byte: room for all, then cut to what was written. A string
    // that already has the room is written over in place.
    out.resize(qsizetype(bytes.size()));
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    char16_t* start = dst;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    qsizetype placeholders = 0;
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
#if defined(__SSE2__)
            // A run of ASCII, sixteen bytes at a time. dst never runs ahead of p, so sixteen
            // characters always fit even where fewer of them are ASCII.
            while (end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
                // Each mask bit is the top bit of one byte, so the lowest set bit marks the first
                // non-ASCII byte. For "abc" followed by 0x82 the result is 3, and both pointers
                // advance by 3; the surplus units stored are overwritten or cut off later. A zero
                // mask is handled apart because __builtin_ctz(0) is undefined.
                const unsigned high = unsigned(_mm_movemask_epi8(v));
                const int ascii = high ? __builtin_ctz(high) : 16;
                p += ascii;
                dst += ascii;
                if (ascii < 16)
                    break;
            }
            // Here p stands at the end, at a non-ASCII byte for the outer loop, or in an ASCII
            // tail of under sixteen bytes that is copied singly. b is read again because p may
            // have moved.
            if (p >= end || *p >= 0x80)
                continue;
            b = *p;
#endif
            *dst++ = b;
            ++p;
            continue;
        }
        if (isLead(b)) {
            // A lead byte at the end of the input, or before a byte that makes no pair with it, is
            // replaced alone, and the next byte is decoded by itself: 0x81 0x20 gives U+DC81 and a
            // blank.
            if (p + 1 < end) {
                char16_t ch = t.twoByte[(b << 8) | p[1]];
                if (ch != kInvalid) {
                    *dst++ = ch;
                    p += 2;
                    continue;
                }
            }
            *dst++ = char16_t(0xDC00 + b);
            ++placeholders;
            ++p;
            continue;
        }
        char16_t ch = t.single[b];
        if (ch == kInvalid) {
            ch = char16_t(0xDC00 + b);
            ++placeholders;
        }
        *dst++ = ch;
        ++p;
    }
    out.truncate(dst - start);
    return placeholders;
}

} // namespace

// Lets a caller reuse one string for many texts and so keep its allocation.
qsizetype decodeInto(std::string_view bytes, QString& out) {
    return decodeText(bytes, out);
}

// The caller provides room for two bytes per UTF-16 unit. Returns the position after the last byte
// written; no terminator is added.
char* encodeInto(QStringView text, char* p) {
    const Tables& t = tables();
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c < 0x80) {
            *p++ = char(c);
        } else if (isPlaceholder(c)) {
            *p++ = char(c - 0xDC00);
        } else if (t.encodeKnown[c]) {
            uint16_t code = t.encodeTable[c];
            // Codes above 0xFF go out lead byte first: あ, 0x82A0, becomes 0x82 and then 0xA0.
            if (code > 0xFF)
                *p++ = char(code >> 8);
            *p++ = char(code & 0xFF);
        } else {
            *p++ = '?';
        }
    }
    return p;
}

void encodeAppend(QStringView text, QByteArray& out) {
    // At most two bytes a character: write into the room, then cut to what was written.
    const qsizetype start = out.size();
    out.resize(start + text.size() * 2);
    char* const end = encodeInto(text, out.data() + start);
    // The pointer difference counts the bytes that were in out before as well, so the earlier
    // content is kept.
    out.resize(end - out.constData());
}

QByteArray encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    encodeAppend(text, out);
    return out;
}

// Follows the branches of encodeInto() and must change with them. "Aあ" gives 1 + 2 = 3, and a
// character without a code counts 1 for its '?'.
qsizetype byteLength(QStringView text) {
    const Tables& t = tables();
    qsizetype n = 0;
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c < 0x80 || isPlaceholder(c))
            n += 1;
        else if (t.encodeKnown[c])
            n += t.encodeTable[c] > 0xFF ? 2 : 1;
        else
            n += 1;
    }
    return n;
}

} // namespace kestrin::cp932
