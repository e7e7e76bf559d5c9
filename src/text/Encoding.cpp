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
#include <string>

namespace kestrin {
namespace {

// A code unit that stands for a sequence the decoder refused; written as "?" and counted.
constexpr char16_t kBad = 0xFFFF;

bool isLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What the codec makes of every single byte and every two-byte code, learnt from it once:
// which byte sequences are valid CP932 and which characters it has a code for.
struct Cp932Tables {
    std::array<char16_t, 256> single{}; // 0: a lead byte or a byte the codec refuses
    std::vector<char16_t> pair;         // (lead << 8 | trail) -> character, 0 if none
    std::vector<uint8_t> holds;         // 1 where CP932 has a code for the character

    Cp932Tables() : pair(65536, 0), holds(65536, 0) {
        auto decodeOne = [](const char* b, size_t n) -> char16_t {
            const QString s = cp932::decode(std::string_view(b, n));
            return s.size() == 1 && !cp932::isPlaceholder(s[0].unicode()) ? s[0].unicode() : 0;
        };
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            single[size_t(b)] = b < 0x80                   ? char16_t(b)
                                : isLead((unsigned char)b) ? 0
                                                           : decodeOne(&c, 1);
            if (b >= 0x80 && single[size_t(b)] != 0)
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
    }
};

const Cp932Tables& cp932Tables() {
    static const Cp932Tables t;
    return t;
}

// Skips a run of ASCII bytes eight at a time.
const unsigned char* skipAscii(const unsigned char* p, const unsigned char* end) {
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

bool validUtf8(const unsigned char* p, const unsigned char* end) {
    auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    for (;;) {
        p = skipAscii(p, end);
        if (p >= end)
            return true;
        const unsigned char b = *p;
        const ptrdiff_t left = end - p;
        if (b >= 0xC2 && b <= 0xDF) {
            if (left < 2 || !cont(p[1]))
                return false;
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (left < 3 || !cont(p[1]) || !cont(p[2]))
                return false;
            if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0))
                return false; // overlong, or a surrogate
            p += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (left < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3]))
                return false;
            if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] >= 0x90))
                return false; // overlong, or past U+10FFFF
            p += 4;
        } else {
            return false;
        }
    }
}

bool eucByte(unsigned char c) {
    return c >= 0xA1 && c <= 0xFE;
}

// The length of the EUC-JP character that starts at p, 0 when none does.
size_t eucLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = *p;
    const ptrdiff_t left = end - p;
    if (b < 0x80)
        return 1;
    if (b == 0x8E)
        return left >= 2 && p[1] >= 0xA1 && p[1] <= 0xDF ? 2 : 0;
    if (b == 0x8F)
        return left >= 3 && eucByte(p[1]) && eucByte(p[2]) ? 3 : 0;
    if (eucByte(b))
        return left >= 2 && eucByte(p[1]) ? 2 : 0;
    return 0;
}

bool validEucJp(const unsigned char* p, const unsigned char* end) {
    for (;;) {
        p = skipAscii(p, end);
        if (p >= end)
            return true;
        const size_t n = eucLength(p, end);
        if (n == 0)
            return false;
        p += n;
    }
}

// The designations and announcers of ISO-2022-JP the reader knows.
enum class JisMode { Ascii, Kana, Jis0208, Jis0212, Jis0213Plane1, Jis0213Plane2, Same };

// The length of the escape sequence at p (which holds ESC) and the mode it selects; 0 for
// a sequence that is none of them.
size_t jisEscape(const unsigned char* p, const unsigned char* end, JisMode& mode) {
    const ptrdiff_t left = end - p;
    if (left < 3)
        return 0;
    const unsigned char a = p[1], b = p[2];
    if (a == '(' && (b == 'B' || b == 'J')) {
        mode = JisMode::Ascii;
        return 3;
    }
    if (a == '(' && b == 'I') {
        mode = JisMode::Kana;
        return 3;
    }
    if (a == '$' && (b == 'B' || b == '@')) {
        mode = JisMode::Jis0208;
        return 3;
    }
    if (a == '&' && b == '@') { // announces JIS X 0208-1990; the designation follows
        mode = JisMode::Same;
        return 3;
    }
    if (a == '$' && b == '(' && left >= 4) {
        switch (p[3]) {
        case 'B':
        case '@':
            mode = JisMode::Jis0208;
            return 4;
        case 'D':
            mode = JisMode::Jis0212;
            return 4;
        case 'O':
        case 'Q':
            mode = JisMode::Jis0213Plane1;
            return 4;
        case 'P':
            mode = JisMode::Jis0213Plane2;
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

const char* utf16Name() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// One iconv converter into UTF-16, closed with its owner.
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

    // Decodes all of in, appending to out. A sequence iconv refuses becomes kBad; skip says
    // how many bytes it takes (at least one).
    template <typename Skip> void stream(std::string_view in, std::u16string& out, Skip skip) {
        char* inp = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        size_t used = out.size();
        out.resize(used + inLeft + 16);
        while (inLeft > 0) {
            char* outp = reinterpret_cast<char*>(out.data() + used);
            size_t outLeft = (out.size() - used) * 2;
            const size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
            used = out.size() - outLeft / 2;
            if (r != size_t(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() + inLeft + 16);
                continue;
            }
            // EILSEQ or EINVAL: the sequence is refused, the rest read on.
            const auto* at = reinterpret_cast<const unsigned char*>(inp);
            const size_t n = std::min(inLeft, std::max<size_t>(1, skip(at, at + inLeft)));
            if (used == out.size())
                out.resize(out.size() + inLeft + 16);
            out[used++] = kBad;
            inp += n;
            inLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
    }

    // Decodes one character's bytes, appending it to out; false (out unchanged) when iconv
    // refuses them.
    bool one(const char* in, size_t n, std::u16string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inp = const_cast<char*>(in);
        size_t inLeft = n;
        char16_t buf[8];
        char* outp = reinterpret_cast<char*>(buf);
        size_t outLeft = sizeof buf;
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
            return false;
        if (iconv(cd_, nullptr, nullptr, &outp, &outLeft) == size_t(-1))
            return false;
        const size_t units = (sizeof buf - outLeft) / 2;
        if (units == 0)
            return false;
        out.append(buf, units);
        return true;
    }

private:
    iconv_t cd_;
};

// ISO-2022-JP: JIS X 0208 codes go to CP932 by the Shift-JIS arithmetic (which gives CP932's
// own reading, its NEC and IBM extensions included, as Windows reads the same text), JIS X
// 0201 katakana to their single bytes, JIS X 0212 through eucJP-ms and JIS X 0213 through
// iconv's ISO-2022-JP-3. An escape sequence the reader does not know is kept as it stands.
void decodeIso2022Jp(std::string_view in, std::u16string& out) {
    const Cp932Tables& t = cp932Tables();
    Decoder jis3("ISO-2022-JP-3");
    Decoder eucms("EUC-JP-MS");
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    JisMode mode = JisMode::Ascii;
    out.reserve(in.size());
    while (p < end) {
        const unsigned char b = *p;
        if (b == 0x1B) {
            JisMode next = mode;
            if (const size_t n = jisEscape(p, end, next)) {
                if (next != JisMode::Same)
                    mode = next;
                p += n;
            } else {
                out.push_back(0x1B);
                ++p;
            }
            continue;
        }
        if (b >= 0x80) {
            out.push_back(kBad);
            ++p;
            continue;
        }
        if (mode == JisMode::Ascii) {
            out.push_back(b);
            ++p;
            continue;
        }
        if (mode == JisMode::Kana) {
            out.push_back(b >= 0x21 && b <= 0x5F ? t.single[b + 0x80] : char16_t(b));
            ++p;
            continue;
        }
        // A two-byte set: blanks and control characters stand for themselves.
        if (b < 0x21 || b == 0x7F) {
            out.push_back(b);
            ++p;
            continue;
        }
        if (end - p < 2 || p[1] < 0x21 || p[1] > 0x7E) {
            out.push_back(kBad);
            ++p;
            continue;
        }
        const unsigned char j1 = b, j2 = p[1];
        p += 2;
        bool done = false;
        switch (mode) {
        case JisMode::Jis0208: {
            const unsigned s1 = ((j1 + 1u) >> 1) + (j1 <= 0x5E ? 0x70u : 0xB0u);
            const unsigned s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20u : 0x1Fu) : 0x7Eu);
            const char16_t ch = t.pair[(s1 << 8) | s2];
            if (ch != 0) {
                out.push_back(ch);
                done = true;
            }
            break;
        }
        case JisMode::Jis0212: {
            const char three[3] = {char(0x8F), char(j1 | 0x80), char(j2 | 0x80)};
            done = eucms.ok() && eucms.one(three, 3, out);
            break;
        }
        default: {
            const char plane = mode == JisMode::Jis0213Plane2 ? 'P' : 'Q';
            const char seq[6] = {0x1B, '$', '(', plane, char(j1), char(j2)};
            done = jis3.ok() && jis3.one(seq, 6, out);
            break;
        }
        }
        if (!done)
            out.push_back(kBad);
    }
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

// The decoded text in CP932: what it cannot hold becomes "?" and is counted.
Cp932Text encodeDecoded(const std::u16string& units, TextEncoding readAs) {
    const Cp932Tables& t = cp932Tables();
    Cp932Text r;
    r.readAs = readAs;
    QString text;
    text.resize(qsizetype(units.size()));
    char16_t* dst = reinterpret_cast<char16_t*>(text.data());
    char16_t* const start = dst;
    const size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80 || t.holds[c]) { // never a surrogate, a placeholder or kBad
            *dst++ = c;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            ++i; // a character past U+FFFF: one character, one "?"
        else if (const char16_t w = c == kBad ? 0 : windowsForm(c)) {
            *dst++ = w;
            continue;
        }
        *dst++ = u'?';
        ++r.unmapped;
    }
    text.truncate(dst - start);
    r.bytes = cp932::encode(text);
    return r;
}

} // namespace

TextEncoding recogniseEncoding(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    const unsigned char* firstHigh = skipAscii(p, end);
    if (firstHigh == end)
        return holdsJisEscape(p, end) ? TextEncoding::Iso2022Jp : TextEncoding::Cp932;
    // The bytes before the first non-ASCII one are valid in every encoding.
    if (validUtf8(firstHigh, end))
        return TextEncoding::Utf8;
    // EUC-JP only when valid EUC-JP and not valid CP932. EUC-JP is tested first: Shift-JIS
    // text fails it at its first kana or kanji (a lead byte 0x81-0x9F), so a Shift-JIS file
    // costs no whole pass over its bytes.
    if (validEucJp(firstHigh, end) && !validCp932(firstHigh, end))
        return TextEncoding::EucJp;
    return TextEncoding::Cp932;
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
    if (encoding == TextEncoding::Cp932) {
        Cp932Text r;
        r.bytes = std::move(bytes);
        return r;
    }
    std::u16string units;
    if (encoding == TextEncoding::Utf8) {
        const std::string_view body = in.substr(in.starts_with("\xEF\xBB\xBF") ? 3 : 0);
        Decoder d("UTF-8");
        if (d.ok())
            d.stream(body, units, [](const unsigned char*, const unsigned char*) { return 1; });
    } else if (encoding == TextEncoding::EucJp) {
        Decoder d("EUC-JP-MS");
        if (d.ok())
            d.stream(in, units, [](const unsigned char* at, const unsigned char* end) {
                // A refused character takes the bytes its form gives it.
                const unsigned char b = *at;
                const size_t n = b == 0x8F ? 3 : (b == 0x8E || eucByte(b)) ? 2 : 1;
                return std::min<size_t>(n, size_t(end - at));
            });
    } else {
        decodeIso2022Jp(in, units);
    }
    return encodeDecoded(units, encoding);
}

void EncodingNotes::add(const QString& path, const Cp932Text& text) {
    if (text.readAs == TextEncoding::Cp932 || text.readAs == TextEncoding::Auto)
        return;
    files_.push_back(
        {upper(QStringView(path).mid(path.lastIndexOf(u'/') + 1)), text.readAs, text.unmapped});
}

QString EncodingNotes::line() const {
    QString s;
    for (const File& f : files_) {
        if (!s.isEmpty())
            s += u'、';
        s += u'「' + f.name + QStringLiteral("」は") + encodingName(f.encoding);
        if (f.unmapped > 0)
            s += QStringLiteral("（Shift-JISにない文字") + QString::number(f.unmapped) +
                 QStringLiteral("個）");
    }
    return s + QStringLiteral("として読み込みました。");
}

QString EncodingNotes::appendTo(const QString& message) const {
    return empty() ? message : message + u'\n' + line();
}

} // namespace kestrin
