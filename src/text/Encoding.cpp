// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Encoding.h"

#include "text/Cp932.h"
#include "text/Text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {
namespace {

// In the tables below: a code with no character CP932 holds, read as "?".
constexpr char16_t kNone = 0xFFFF;

bool isLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The CP932 form of a character whose JIS or Unicode reading differs from the Windows one.
char16_t windowsForm(char16_t c) {
    switch (c) {
    case 0x00A2: // CENT SIGN
        return 0xFFE0;
    case 0x00A3: // POUND SIGN
        return 0xFFE1;
    case 0x00A5: // YEN SIGN: the byte 0x5C, which Japanese systems show as one
        return 0x005C;
    case 0x00A6: // BROKEN BAR
        return 0xFFE4;
    case 0x00AC: // NOT SIGN
        return 0xFFE2;
    case 0x2014: // EM DASH
        return 0x2015;
    case 0x2016: // DOUBLE VERTICAL LINE
        return 0x2225;
    case 0x203E: // OVERLINE: the byte 0x7E
        return 0x007E;
    case 0x2212: // MINUS SIGN
        return 0xFF0D;
    case 0x301C: // WAVE DASH
        return 0xFF5E;
    default:
        return 0;
    }
}

// What the codec makes of every single byte and every two-byte code, learnt from it once:
// which byte sequences are valid CP932, and the form in CP932's repertoire of every character.
struct Cp932Tables {
    std::array<char16_t, 256> single{}; // 0: a lead byte or a byte the codec refuses
    std::vector<char16_t> pair;         // (lead << 8 | trail) -> character, 0 if none
    // Every character of the BMP as the program holds it: itself where CP932 has a code for
    // it, its Windows form where that differs, kNone where CP932 has none.
    std::vector<char16_t> fold;

    Cp932Tables() : pair(65536, 0), fold(65536, kNone) {
        auto decodeOne = [](const char* b, size_t n) -> char16_t {
            const QString s = cp932::decode(std::string_view(b, n));
            return s.size() == 1 && !cp932::isPlaceholder(s[0].unicode()) ? s[0].unicode() : 0;
        };
        std::vector<uint8_t> holds(65536, 0);
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            single[size_t(b)] = b < 0x80                   ? char16_t(b)
                                : isLead((unsigned char)b) ? 0
                                                           : decodeOne(&c, 1);
            if (single[size_t(b)] != 0 || b == 0)
                holds[single[size_t(b)]] = 1;
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead((unsigned char)lead))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char two[2] = {char(lead), char(trail)};
                const char16_t ch = decodeOne(two, 2);
                pair[size_t(lead << 8 | trail)] = ch;
                if (ch != 0)
                    holds[ch] = 1;
            }
        }
        for (size_t c = 0; c < 65536; ++c) {
            if (holds[c] && c != kNone)
                fold[c] = char16_t(c);
            else if (const char16_t w = windowsForm(char16_t(c)))
                fold[c] = w;
        }
    }
};

const Cp932Tables& cp932Tables() {
    static const Cp932Tables t;
    return t;
}

const char* utf16Name() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// One iconv converter into UTF-16, closed with its owner; used to learn the tables.
class Decoder {
public:
    explicit Decoder(const char* from) : cd_(iconv_open(utf16Name(), from)) {}
    ~Decoder() {
        if (ok())
            iconv_close(cd_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }

    // The UTF-16 units of one character's bytes (at most four), none when iconv refuses them.
    std::u16string one(const char* in, size_t n) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inp = const_cast<char*>(in);
        size_t inLeft = n;
        char16_t buf[8];
        char* outp = reinterpret_cast<char*>(buf);
        size_t outLeft = sizeof buf;
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
            return {};
        if (iconv(cd_, nullptr, nullptr, &outp, &outLeft) == size_t(-1))
            return {};
        return std::u16string(buf, (sizeof buf - outLeft) / 2);
    }

private:
    iconv_t cd_;
};

bool eucByte(unsigned char c) {
    return c >= 0xA1 && c <= 0xFE;
}

// The two- and three-byte codes of eucJP-ms (the latter JIS X 0212 and the IBM extensions),
// each as the character CP932 holds for it, kNone where it holds none or iconv knows none.
struct EucTables {
    std::vector<char16_t> two, three; // (first - 0xA1) * 94 + (second - 0xA1)

    EucTables() : two(94 * 94, kNone), three(94 * 94, kNone) {
        const Cp932Tables& t = cp932Tables();
        Decoder d("EUC-JP-MS");
        if (!d.ok())
            return;
        for (int a = 0; a < 94; ++a) {
            for (int b = 0; b < 94; ++b) {
                const char c2[2] = {char(0xA1 + a), char(0xA1 + b)};
                if (const std::u16string u = d.one(c2, 2); u.size() == 1)
                    two[size_t(a * 94 + b)] = t.fold[u[0]];
                const char c3[3] = {char(0x8F), char(0xA1 + a), char(0xA1 + b)};
                if (const std::u16string u = d.one(c3, 3); u.size() == 1)
                    three[size_t(a * 94 + b)] = t.fold[u[0]];
            }
        }
    }
};

const EucTables& eucTables() {
    static const EucTables t;
    return t;
}

// The two planes of JIS X 0213 as iconv's ISO-2022-JP-3 reads them: up to two UTF-16 units a
// code (a character past U+FFFF, or a kana with a combining mark), none where it knows none.
struct Jis0213Tables {
    struct Units {
        char16_t unit[2] = {0, 0};
        uint8_t count = 0;
    };
    std::vector<Units> plane[2]; // 0: plane 1, 1: plane 2; (j1 - 0x21) * 94 + (j2 - 0x21)

    Jis0213Tables() {
        Decoder d("ISO-2022-JP-3");
        for (int k = 0; k < 2; ++k) {
            plane[k].resize(94 * 94);
            if (!d.ok())
                continue;
            for (int a = 0; a < 94; ++a) {
                for (int b = 0; b < 94; ++b) {
                    const char seq[6] = {0x1B,           '$',           '(', k == 0 ? 'Q' : 'P',
                                         char(0x21 + a), char(0x21 + b)};
                    const std::u16string u = d.one(seq, 6);
                    if (u.empty() || u.size() > 2)
                        continue;
                    Units& e = plane[k][size_t(a * 94 + b)];
                    e.count = uint8_t(u.size());
                    std::copy(u.begin(), u.end(), e.unit);
                }
            }
        }
    }
};

const Jis0213Tables& jis0213Tables() {
    static const Jis0213Tables t;
    return t;
}

// What one reading of some bytes found.
struct Counts {
    int64_t invalid = 0;    // invalid sequences
    int64_t unreadable = 0; // their bytes
    int64_t unmapped = 0;   // characters CP932 has no code for
};

// Skips a run of ASCII bytes sixteen (or eight) at a time.
const unsigned char* skipAscii(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const unsigned high =
            unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        if (high)
            return p + __builtin_ctz(high);
        p += 16;
    }
#endif
    while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ull)
            break;
        p += 8;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// Copies a run of ASCII bytes as characters, sixteen at a time. The output never runs ahead
// of the input, and has room for a character a byte: sixteen characters always fit.
const unsigned char* copyAscii(const unsigned char* p, const unsigned char* end, char16_t*& dst) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        const int ascii = high ? __builtin_ctz(high) : 16;
        p += ascii;
        dst += ascii;
        if (ascii < 16)
            return p;
    }
#endif
    while (p < end && *p < 0x80)
        *dst++ = *p++;
    return p;
}

// The same for the ASCII set of ISO-2022-JP, which an escape ends as well.
const unsigned char* copyJisAscii(const unsigned char* p, const unsigned char* end,
                                  char16_t*& dst) {
#if defined(__SSE2__)
    const __m128i esc = _mm_set1_epi8(0x1B);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
        const unsigned stop =
            unsigned(_mm_movemask_epi8(v)) | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, esc)));
        const int run = stop ? __builtin_ctz(stop) : 16;
        p += run;
        dst += run;
        if (run < 16)
            return p;
    }
#endif
    while (p < end && *p < 0x80 && *p != 0x1B)
        *dst++ = *p++;
    return p;
}

// The readings of the three encodings, each over bytes that hold whole characters. With Write
// they write what they read at dst (room for a character a byte) and count everything; without,
// they only count the invalid sequences and their bytes, and give up once there are more than
// maxInvalid.

template <bool Write> struct Out {
    char16_t*& dst;
    Counts& c;
    void put(char16_t ch) {
        if constexpr (Write) {
            if (ch == kNone) {
                *dst++ = u'?';
                ++c.unmapped;
            } else {
                *dst++ = ch;
            }
        }
    }
    void invalid(size_t bytes) {
        ++c.invalid;
        c.unreadable += int64_t(bytes);
        if constexpr (Write)
            *dst++ = u'?';
    }
    const unsigned char* ascii(const unsigned char* p, const unsigned char* end) {
        if constexpr (Write)
            return copyAscii(p, end, dst);
        else
            return skipAscii(p, end);
    }
};

template <bool Write>
void readUtf8(const unsigned char* p, const unsigned char* end, char16_t*& dst, Counts& c,
              int64_t maxInvalid) {
    const char16_t* const fold = cp932Tables().fold.data();
    Out<Write> out{dst, c};
    auto cont = [](unsigned char x) { return (x & 0xC0) == 0x80; };
    while (p < end) {
        if (*p < 0x80) {
            p = out.ascii(p, end);
            continue;
        }
        const unsigned char b = *p;
        const ptrdiff_t left = end - p;
        if (b >= 0xE0 && b <= 0xEF && left >= 3 && cont(p[1]) && cont(p[2]) &&
            (b != 0xE0 || p[1] >= 0xA0) && (b != 0xED || p[1] < 0xA0)) {
            out.put(fold[(b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)]);
            p += 3;
        } else if (b >= 0xC2 && b <= 0xDF && left >= 2 && cont(p[1])) {
            out.put(fold[(b & 0x1F) << 6 | (p[1] & 0x3F)]);
            p += 2;
        } else if (b >= 0xF0 && b <= 0xF4 && left >= 4 && cont(p[1]) && cont(p[2]) && cont(p[3]) &&
                   (b != 0xF0 || p[1] >= 0x90) && (b != 0xF4 || p[1] < 0x90)) {
            out.put(kNone); // past U+FFFF: CP932 has no such character
            p += 4;
        } else {
            // A lead byte claims the continuation bytes its form gives it (C0 AF is one
            // overlong sequence); any other byte stands alone.
            const size_t claim = b >= 0xC0 && b <= 0xDF   ? 2
                                 : b >= 0xE0 && b <= 0xEF ? 3
                                 : b >= 0xF0 && b <= 0xF7 ? 4
                                                          : 1;
            size_t n = 1;
            while (n < claim && ptrdiff_t(n) < left && cont(p[n]))
                ++n;
            out.invalid(n);
            p += n;
            if (c.invalid > maxInvalid)
                return;
        }
    }
}

template <bool Write>
void readEucJp(const unsigned char* p, const unsigned char* end, char16_t*& dst, Counts& c,
               int64_t maxInvalid) {
    const Cp932Tables& t = cp932Tables();
    const EucTables* const e = Write ? &eucTables() : nullptr;
    Out<Write> out{dst, c};
    while (p < end) {
        if (*p < 0x80) {
            p = out.ascii(p, end);
            continue;
        }
        const unsigned char b = *p;
        const ptrdiff_t left = end - p;
        if (eucByte(b) && left >= 2 && eucByte(p[1])) {
            if constexpr (Write)
                out.put(e->two[size_t((b - 0xA1) * 94 + (p[1] - 0xA1))]);
            p += 2;
        } else if (b == 0x8E && left >= 2 && p[1] >= 0xA1 && p[1] <= 0xDF) {
            out.put(t.single[p[1]]); // half-width katakana: CP932's single bytes
            p += 2;
        } else if (b == 0x8F && left >= 3 && eucByte(p[1]) && eucByte(p[2])) {
            if constexpr (Write)
                out.put(e->three[size_t((p[1] - 0xA1) * 94 + (p[2] - 0xA1))]);
            p += 3;
        } else {
            // A lead byte takes the code bytes that follow it up to its length (8F B0 at the
            // end is one sequence); any other byte stands alone.
            const size_t n = (b == 0x8E || b == 0x8F) && left >= 2 && eucByte(p[1]) ? 2 : 1;
            out.invalid(n);
            p += n;
            if (c.invalid > maxInvalid)
                return;
        }
    }
}

// The designations and announcers of ISO-2022-JP the reader knows.
enum JisMode { Ascii, Kana, Jis0208, Jis0212, Jis0213Plane1, Jis0213Plane2, Same };

// The length of the escape sequence at p (which holds ESC) and the mode it selects; 0 for
// a sequence that is none of them.
size_t jisEscape(const unsigned char* p, const unsigned char* end, int& mode) {
    const ptrdiff_t left = end - p;
    if (left < 3)
        return 0;
    const unsigned char a = p[1], b = p[2];
    if (a == '(' && (b == 'B' || b == 'J')) {
        mode = Ascii;
        return 3;
    }
    if (a == '(' && b == 'I') {
        mode = Kana;
        return 3;
    }
    if (a == '$' && (b == 'B' || b == '@')) {
        mode = Jis0208;
        return 3;
    }
    if (a == '&' && b == '@') { // announces JIS X 0208-1990; the designation follows
        mode = Same;
        return 3;
    }
    if (a == '$' && b == '(' && left >= 4) {
        switch (p[3]) {
        case 'B':
        case '@':
            mode = Jis0208;
            return 4;
        case 'D':
            mode = Jis0212;
            return 4;
        case 'O':
        case 'Q':
            mode = Jis0213Plane1;
            return 4;
        case 'P':
            mode = Jis0213Plane2;
            return 4;
        default:
            return 0;
        }
    }
    return 0;
}

// Whether the bytes hold one of the escape sequences that mark a file as ISO-2022-JP.
bool holdsJisEscape(const unsigned char* p, const unsigned char* end) {
    for (;;) {
        p = static_cast<const unsigned char*>(std::memchr(p, 0x1B, size_t(end - p)));
        if (!p)
            return false;
        if (end - p >= 3 && ((p[1] == '$' && (p[2] == 'B' || p[2] == '@')) ||
                             (p[1] == '(' && (p[2] == 'B' || p[2] == 'J' || p[2] == 'I'))))
            return true;
        ++p;
    }
}

// A JIS X 0213 code of plane 1 or 2 as the characters it reads as.
inline void putJis0213(Out<true>& out, const Cp932Tables& t, bool plane2, unsigned char j1,
                       unsigned char j2) {
    const Jis0213Tables::Units& u =
        jis0213Tables().plane[plane2 ? 1 : 0][size_t((j1 - 0x21) * 94 + (j2 - 0x21))];
    if (u.count == 2 && u.unit[0] >= 0xD800 && u.unit[0] <= 0xDBFF) {
        out.put(kNone); // past U+FFFF: one character, one "?"
    } else if (u.count == 0) {
        out.put(kNone);
    } else {
        for (int k = 0; k < u.count; ++k)
            out.put(t.fold[u.unit[k]]);
    }
}

// ISO-2022-JP: JIS X 0208 codes go to CP932 by the Shift-JIS arithmetic (which gives CP932's
// own reading, its NEC and IBM extensions included, as Windows reads the same text), JIS X
// 0201 katakana to their single bytes, JIS X 0212 through eucJP-ms and JIS X 0213 through
// iconv's ISO-2022-JP-3. An escape sequence the reader does not know is kept as it stands.
// mode carries the designation from one call to the next; designations counts the bytes of the
// escape sequences read.
template <bool Write>
void readIso2022Jp(const unsigned char* p, const unsigned char* end, char16_t*& dst, Counts& c,
                   int& mode, int64_t maxInvalid, int64_t& designations) {
    const Cp932Tables& t = cp932Tables();
    Out<Write> out{dst, c};
    while (p < end) {
        const unsigned char b = *p;
        if (b == 0x1B) {
            int next = mode;
            if (const size_t n = jisEscape(p, end, next)) {
                if (next != Same)
                    mode = next;
                designations += int64_t(n);
                p += n;
            } else {
                out.put(0x1B);
                ++p;
            }
            continue;
        }
        if (b >= 0x80) {
            out.invalid(1);
            ++p;
            if (c.invalid > maxInvalid)
                return;
            continue;
        }
        if (mode == Ascii) {
            if constexpr (Write) {
                p = copyJisAscii(p, end, dst);
            } else {
                while (p < end && *p < 0x80 && *p != 0x1B)
                    ++p;
            }
            continue;
        }
        if (mode == Kana) {
            out.put(b >= 0x21 && b <= 0x5F ? t.single[b + 0x80] : char16_t(b));
            ++p;
            continue;
        }
        // A two-byte set: blanks and control characters stand for themselves.
        if (b < 0x21 || b == 0x7F) {
            out.put(b);
            ++p;
            continue;
        }
        if (end - p < 2 || p[1] < 0x21 || p[1] > 0x7E) {
            out.invalid(1); // half a code
            ++p;
            if (c.invalid > maxInvalid)
                return;
            continue;
        }
        const unsigned char j1 = b, j2 = p[1];
        p += 2;
        if constexpr (Write) {
            switch (mode) {
            case Jis0208: {
                const unsigned s1 = ((j1 + 1u) >> 1) + (j1 <= 0x5E ? 0x70u : 0xB0u);
                const unsigned s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20u : 0x1Fu) : 0x7Eu);
                const char16_t ch = t.pair[(s1 << 8) | s2];
                out.put(ch != 0 ? ch : kNone);
                break;
            }
            case Jis0212:
                out.put(eucTables().three[size_t((j1 - 0x21) * 94 + (j2 - 0x21))]);
                break;
            default:
                putJis0213(out, t, mode == Jis0213Plane2, j1, j2);
                break;
            }
        }
    }
}

// The bytes CP932 keeps as placeholders, as cp932::decode reads them; counted up to enough.
int64_t cp932Unreadable(const unsigned char* p, const unsigned char* end, int64_t enough) {
    const Cp932Tables& t = cp932Tables();
    int64_t n = 0;
    for (;;) {
        p = skipAscii(p, end);
        if (p >= end || n >= enough)
            return n;
        const unsigned char b = *p;
        if (isLead(b)) {
            if (end - p >= 2 && t.pair[size_t(b << 8 | p[1])] != 0) {
                p += 2;
                continue;
            }
        } else if (t.single[b] != 0) {
            ++p;
            continue;
        }
        ++n;
        ++p;
    }
}

bool validCp932(const unsigned char* p, const unsigned char* end) {
    const Cp932Tables& t = cp932Tables();
    for (;;) {
        p = skipAscii(p, end);
        if (p >= end)
            return true;
        const unsigned char b = *p;
        if (isLead(b)) {
            if (end - p < 2 || t.pair[size_t(b << 8 | p[1])] == 0)
                return false;
            p += 2;
        } else {
            if (t.single[b] == 0)
                return false;
            ++p;
        }
    }
}

constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

} // namespace

TextEncoding recogniseEncoding(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    const unsigned char* firstHigh = skipAscii(p, end);
    if (firstHigh == end)
        return holdsJisEscape(p, end) ? TextEncoding::Iso2022Jp : TextEncoding::Cp932;
    // The bytes before the first non-ASCII one read alike in every encoding. Each reading
    // gives up once it passes the invalid sequences allowed, which for a Shift-JIS log with
    // Japanese in it is within its first lines.
    const int64_t allowed = std::max<int64_t>(1, int64_t(bytes.size()) / 10000);
    // Every byte above 0x7F is an invalid sequence to ISO-2022-JP: a file with more of them
    // than allowed is not looked through for its escape sequences.
    int64_t high = 0;
    for (const unsigned char* q = firstHigh; q < end && high <= allowed; ++high)
        q = skipAscii(q + 1, end);
    const bool jis = high <= allowed && holdsJisEscape(p, end);
    char16_t* nowhere = nullptr;
    struct Candidate {
        TextEncoding encoding;
        Counts counts;
        int64_t shiftJisExtra = 0; // bytes that are no text to Shift-JIS either
    } candidates[3] = {
        {TextEncoding::Utf8, {}}, {TextEncoding::EucJp, {}}, {TextEncoding::Iso2022Jp, {}}};
    readUtf8<false>(firstHigh, end, nowhere, candidates[0].counts, allowed);
    if (candidates[0].counts.invalid == 0)
        return TextEncoding::Utf8;
    readEucJp<false>(firstHigh, end, nowhere, candidates[1].counts, allowed);
    if (jis) {
        int mode = Ascii;
        readIso2022Jp<false>(p, end, nowhere, candidates[2].counts, mode, allowed,
                             candidates[2].shiftJisExtra);
    } else {
        candidates[2].counts.invalid = kNoLimit;
    }
    // Shift-JIS is counted only when some reading is within the allowance, and only as far
    // as it takes to beat them all.
    int64_t enough = -1;
    for (const Candidate& c : candidates)
        if (c.counts.invalid <= allowed)
            enough = std::max(enough, c.counts.unreadable - c.shiftJisExtra + 1);
    if (enough < 0)
        return TextEncoding::Cp932;
    const int64_t shiftJis = enough > 0 ? cp932Unreadable(firstHigh, end, enough) : 0;
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        if (c.counts.invalid > allowed)
            continue;
        if (c.counts.unreadable < shiftJis + c.shiftJisExtra &&
            (!best || c.counts.unreadable < best->counts.unreadable))
            best = &c;
    }
    return best ? best->encoding : TextEncoding::Cp932;
}

TextDecoder::TextDecoder(TextEncoding encoding)
    : encoding_(encoding == TextEncoding::Auto ? TextEncoding::Cp932 : encoding) {}

QString TextDecoder::decodeOther(std::string_view bytes) {
    if (atStart_ && encoding_ == TextEncoding::Utf8 && bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    atStart_ = false;
    QString out;
    out.resize(qsizetype(bytes.size()));
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    Counts c;
    if (encoding_ == TextEncoding::Utf8) {
        readUtf8<true>(p, end, dst, c, kNoLimit);
    } else if (encoding_ == TextEncoding::EucJp) {
        readEucJp<true>(p, end, dst, c, kNoLimit);
    } else {
        int64_t designations = 0;
        readIso2022Jp<true>(p, end, dst, c, jisMode_, kNoLimit, designations);
    }
    unmapped_ += c.unmapped;
    unreadable_ += c.unreadable;
    out.truncate(dst - start);
    return out;
}

bool isValidCp932(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return validCp932(p, p + bytes.size());
}

std::optional<TextEncoding> encodingFromWord(QStringView word) {
    if (word == u"auto")
        return TextEncoding::Auto;
    if (word == u"cp932")
        return TextEncoding::Cp932;
    if (word == u"utf-8")
        return TextEncoding::Utf8;
    if (word == u"euc-jp")
        return TextEncoding::EucJp;
    if (word == u"iso-2022-jp")
        return TextEncoding::Iso2022Jp;
    return std::nullopt;
}

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::EucJp:
        return QStringLiteral("EUC-JP");
    case TextEncoding::Iso2022Jp:
        return QStringLiteral("ISO-2022-JP");
    default:
        return QStringLiteral("Shift-JIS");
    }
}

Cp932Text toCp932(QByteArray bytes, TextEncoding encoding) {
    const std::string_view in(bytes.constData(), size_t(bytes.size()));
    if (encoding == TextEncoding::Auto)
        encoding = recogniseEncoding(in);
    Cp932Text r;
    if (encoding == TextEncoding::Cp932) {
        r.bytes = std::move(bytes);
        return r;
    }
    TextDecoder decoder(encoding);
    const QString text = decoder.decode(in);
    r.readAs = encoding;
    r.bytes = cp932::encode(text);
    r.unmapped = decoder.unmapped();
    r.unreadable = decoder.unreadable();
    return r;
}

void EncodingNotes::add(const QString& path, const Cp932Text& text) {
    add(path, text.readAs, text.unmapped, text.unreadable);
}

void EncodingNotes::add(const QString& path, TextEncoding encoding, int64_t unmapped,
                        int64_t unreadable) {
    if (encoding == TextEncoding::Auto)
        encoding = TextEncoding::Cp932;
    if (encoding == TextEncoding::Cp932 && unreadable == 0)
        return;
    files_.push_back(
        {upper(QStringView(path).mid(path.lastIndexOf(u'/') + 1)), encoding, unmapped, unreadable});
}

QString EncodingNotes::line() const {
    QString s;
    for (const File& f : files_) {
        if (!s.isEmpty())
            s += u'、';
        s += u'「' + f.name + QStringLiteral("」は") + encodingName(f.encoding);
        QString counts;
        if (f.unmapped > 0)
            counts = QStringLiteral("Shift-JISにない文字") + QString::number(f.unmapped) +
                     QStringLiteral("個");
        if (f.unreadable > 0)
            counts += (counts.isEmpty() ? QString() : QStringLiteral("、")) +
                      QStringLiteral("読めないバイト") + QString::number(f.unreadable) +
                      QStringLiteral("個");
        if (!counts.isEmpty())
            s += u'（' + counts + u'）';
    }
    return s + QStringLiteral("として読み込みました。");
}

QString EncodingNotes::appendTo(const QString& message) const {
    return empty() ? message : message + u'\n' + line();
}

} // namespace kestrin
