// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/EntryRecord.h"

#include "catalogue/DataFile.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

namespace {

// Turns catalogue entries into rows of TSV or a JSON document, appended to a byte array the caller
// keeps. RecordWriter is called in document order: document start, then window start, its entries
// and window end for each window, then document end. Window start also stores the escaped window
// cells in the RecordWindow, and the entry rows copy them from there. For each entry a short-lived
// EntryWriting cuts the net's columns once, and value() turns them into text through the pointer
// helpers. Those helpers check no bounds: room() must have reserved enough before they run. The
// names stand in the order of RecordField, whose values index them.
constexpr std::array<std::string_view, kRecordFieldCount> kNames{
    "path",       "caption",    "net",       "net_number", "row",  "item",       "source_path",
    "source_row", "id",         "date",      "date_text",  "size", "size_bytes", "size_text",
    "count",      "count_text", "file_name", "data_name",  "mark", "line"};

// The net's field each text field is cut from.
int netField(RecordField f) {
    // Several record fields read one column in different ways: Size, SizeBytes and SizeText all
    // come from SizeField. The result indexes has_ and column_ in EntryWriting; 0, for fields with
    // no column, picks a slot the constructor leaves false.
    switch (f) {
    case RecordField::Id:
        return IdField;
    case RecordField::Date:
    case RecordField::DateText:
        return DateField;
    case RecordField::Size:
    case RecordField::SizeBytes:
    case RecordField::SizeText:
        return SizeField;
    case RecordField::Count:
    case RecordField::CountText:
        return CountField;
    case RecordField::FileName:
        return FileNameField;
    case RecordField::DataName:
        return DataNameField;
    default:
        return 0;
    }
}

// The longest a UTF-16 unit of a value can take once escaped (a control character in JSON:
// \u001f).
constexpr qsizetype kMostPerUnit = 6;
// The most a number, a mark word or a field's name and punctuation take.
constexpr qsizetype kMostPerField = 48;

// Makes room for at most `most` more bytes at the end of out and gives where they go; done()
// then cuts out back to what was written.
char* room(QByteArray& out, qsizetype most) {
    // The pointer returned is good only until out changes again, so each call is paired with
    // done() before anything else is appended. The bytes added by resize hold no meaningful value
    // until they are written.
    const qsizetype size = out.size();
    // Growing to at least twice the capacity keeps a long run of small appends from copying the
    // array each time: with capacity 1000, size 990 and 100 more wanted, 2000 is reserved rather
    // than 1090.
    if (out.capacity() < size + most)
        out.reserve(std::max(size + most, out.capacity() * 2));
    out.resize(size + most);
    return out.data() + size;
}
// Takes the pointer one past the last byte written. It must point into the same buffer that room()
// returned, as the new size is the distance from the array's start.
void done(QByteArray& out, const char* end) {
    out.resize(end - out.constData());
}

char* put(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// Writes the low eight bits alone, always as two digits: 9 becomes 09. JSON escapes ask for lower
// case, the \x escapes for upper case.
char* putHex2(char* p, unsigned v, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    *p++ = digits[(v >> 4) & 0xF];
    *p++ = digits[v & 0xF];
    return p;
}

enum class Escape { TsvField, TsvLine, JsonField, JsonLine };

// The text in UTF-8 with the escapes of its kind of value (see RecordWriter).
template <Escape E> char* escaped(char* p, QStringView text) {
    // The kind of value is a template argument, so these two tests are settled at compile time.
    // The caller must have kMostPerUnit bytes free for each UTF-16 unit of the text.
    constexpr bool json = E == Escape::JsonField || E == Escape::JsonLine;
    constexpr bool line = E == Escape::TsvLine || E == Escape::JsonLine;
    const char16_t* s = text.utf16();
    const char16_t* const e = s + text.size();
    while (s < e) {
#if defined(__SSE2__)
        // Runs of printable ASCII that need no escape, eight units at a time.
        while (e - s >= 8) {
            // The comparisons are signed, so units from 0x8000 up count as negative and fail the
            // lower bound. They leave the fast path just as control characters and 0x7F do.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1F)),
                                          _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
            // A backslash needs escaping in all four kinds, a quotation mark in the JSON kinds
            // alone.
            plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\\')), plain);
            if constexpr (json)
                plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), plain);
            // One unit that is not plain sends the loop to the code below, which handles a single
            // unit; the next round tries eight at a time again.
            if (_mm_movemask_epi8(plain) != 0xFFFF)
                break;
            // Packing narrows the eight units to eight bytes, and the low half of the result is
            // stored. As each unit passed the range test, no value is changed by the narrowing.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            s += 8;
            p += 8;
        }
        // The fast path may have used up the text, and the step below reads a unit without asking.
        if (s >= e)
            break;
#endif
        const char16_t c = *s++;
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') {
                // In a JSON line the backslash is escaped twice, once for the line's own \x
                // notation and once for JSON. A JSON parser turns the four back into two, so a
                // backslash in the entry stays distinct from the start of a \x81.
                p = put(p, E == Escape::JsonLine ? "\\\\\\\\" : "\\\\");
            } else if (json && c == '"') {
                p = put(p, "\\\"");
            } else {
                *p++ = char(c);
            }
        } else if (c < 0x80 || (json && c >= 0x80 && c <= 0x9F)) {
            // A control character.
            if (c == '\t') {
                p = put(p, "\\t");
            } else if (c == '\n') {
                p = put(p, "\\n");
            } else if (c == '\r') {
                p = put(p, "\\r");
            } else if (json) {
                p = putHex2(put(p, "\\u00"), c, false);
            } else {
                p = putHex2(put(p, "\\x"), c, true);
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (cp932::isPlaceholder(c)) {
            // The line field keeps the byte behind a placeholder: 0xDC81 is written \x81 in TSV
            // and \\x81 in JSON, which a parser reads back as \x81. The other fields show U+FFFD
            // instead. This test has to come before the surrogate cases, since placeholders lie in
            // the surrogate range.
            if constexpr (line)
                p = putHex2(put(p, json ? "\\\\x" : "\\x"), c - 0xDC00, true);
            else
                p = put(p, "\xEF\xBF\xBD");
        } else if (c <= 0xDBFF && s < e && *s >= 0xDC00 && *s <= 0xDFFF &&
                   !cp932::isPlaceholder(*s)) {
            // Joins both halves and steps over the second: D842 DFB7 gives 0x10000 + 0x10800 +
            // 0x3B7 = U+20BB7. A high half followed by a placeholder does not come here, so the
            // placeholder is still handled as a unit of its own.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*s++ - 0xDC00);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            p = put(p, "\xEF\xBF\xBD"); // a surrogate without its partner
        }
    }
    return p;
}

char* putInt(char* p, long long v) {
    // Negative and larger values go to the library; 24 characters hold any 64-bit number with its
    // sign.
    if (v < 0 || v >= 100000000)
        return std::to_chars(p, p + 24, v).ptr;
    // Up to eight digits, as rows, counts and sizes are, two at a time.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char digits[8];
    char* d = digits + 8;
    unsigned u = unsigned(v);
    // Digits are filled in from the right: 12345 stores 45, then 23, and leaves 1 for the
    // single-digit case, so five characters are copied out.
    while (u >= 100) {
        d -= 2;
        std::memcpy(d, kPairs + (u % 100) * 2, 2);
        u /= 100;
    }
    if (u >= 10) {
        d -= 2;
        std::memcpy(d, kPairs + u * 2, 2);
    } else {
        *--d = char('0' + u);
    }
    // The digits end at the end of the buffer and d marks where they begin, so this is their
    // count. Zero takes the single-digit branch and gives one character.
    const size_t n = size_t(digits + 8 - d);
    std::memcpy(p, d, n);
    return p + n;
}

// A number as JSON writes it (an integer without a fraction); nothing for one JSON cannot
// hold (infinity).
char* putNumber(char* p, double v, bool json) {
    // Covers NaN as well as infinity. In TSV the cell is left empty.
    if (!std::isfinite(v))
        return json ? put(p, "null") : p;
    // Below 2 to the 53rd a double holds whole numbers exactly, so the conversion loses nothing
    // and 1200.0 is written 1200. Larger or fractional values get the shortest text that reads
    // back as the same double.
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        return putInt(p, static_cast<long long>(v));
    return std::to_chars(p, p + 32, v).ptr;
}

char* putNull(char* p, bool json) {
    return json ? put(p, "null") : p;
}

// A value as text: quoted and escaped for JSON, escaped for TSV; line keeps every byte.
template <bool Line> char* putText(char* p, QStringView text, bool json) {
    if (!json)
        return escaped < Line ? Escape::TsvLine : Escape::TsvField > (p, text);
    *p++ = '"';
    p = escaped < Line ? Escape::JsonLine : Escape::JsonField > (p, text);
    *p++ = '"';
    return p;
}

// The number of a column as NumericValue reads it, kept whole when it is digits and blanks
// alone (as nearly every column is), so that it is written without a conversion; none when
// the column is blank.
struct ColumnNumber {
    enum class Kind : uint8_t { None, Whole, Real } kind = Kind::None;
    // Set by EntryWriting once the column has been looked at, since kind None alone can't tell a
    // blank column from one not read yet.
    bool read = false;
    long long whole = 0;
    double real = 0;

    ColumnNumber() = default;
    explicit ColumnNumber(QStringView text) {
        // Eighteen digits always fit in a long long, so the loop needs no overflow check. Longer
        // text goes to NumericValue.
        if (text.size() <= 18) {
            long long v = 0;
            bool digits = false;
            bool plain = true;
            for (const QChar c : text) {
                // Unsigned arithmetic turns characters below '0' into huge values, so one
                // comparison rejects both sides of the digit range.
                const unsigned d = unsigned(c.unicode()) - '0';
                if (d <= 9) {
                    v = v * 10 + d;
                    digits = true;
                } else if (c.unicode() != ' ') {
                    // Blanks are passed over wherever they stand, so "1 234" gives 1234. A sign,
                    // point, comma or any other character ends the quick reading and leaves the
                    // whole text to NumericValue.
                    plain = false;
                    break;
                }
            }
            if (plain) {
                kind = Kind::Whole;
                // Text of blanks alone, or none at all, counts as the whole number 0 here. Callers
                // that want null for it must test before constructing.
                whole = digits ? v : 0;
                return;
            }
        }
        real = NumericValue(text);
        kind = Kind::Real;
    }
    ColumnNumber times(int factor) const {
        ColumnNumber n = *this;
        // With the factor 1024 used here, a value below 2 to the 52nd stays below 2 to the 62nd
        // and can't overflow. Larger ones are multiplied as doubles. A None keeps its kind and is
        // still written as null.
        if (kind == Kind::Whole && whole < (1LL << 52))
            n.whole *= factor;
        else if (kind == Kind::Whole)
            n = ofReal(double(whole) * factor);
        else
            n.real *= factor;
        return n;
    }
    char* put(char* p, bool json) const {
        switch (kind) {
        case Kind::None:
            return putNull(p, json);
        case Kind::Whole:
            return putInt(p, whole);
        case Kind::Real:
            break;
        }
        return putNumber(p, real, json);
    }

private:
    static ColumnNumber ofReal(double v) {
        ColumnNumber n;
        n.kind = Kind::Real;
        n.real = v;
        return n;
    }
};

// Characters start.. of a line (from 1), at most length of them; empty past the end.
QStringView columns(QStringView text, int start, int length) {
    // A line that ends inside the column gives what is there: start 5, length 10 on a line of 8
    // characters gives characters 5 to 8. The bound is taken from the characters left, so start
    // and length are never added together.
    if (start < 1 || length <= 0 || start > text.size())
        return {};
    return text.mid(start - 1, std::min<qsizetype>(length, text.size() - start + 1));
}

QStringView trimmedBlanks(QStringView s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

bool isBlank(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' '; });
}

// Whether NumericValue finds a number in the text at all.
bool holdsNumber(QStringView s) {
    // Accepts blanks, an optional sign, more blanks, then a digit or a point followed by a digit,
    // with blanks allowed after the point. So " - 5" and ". 5" hold a number, "-" and "." do not.
    // The value itself is not worked out.
    qsizetype i = 0;
    auto skip = [&] {
        while (i < s.size() && numericBlank(s[i]))
            ++i;
    };
    auto digit = [&] { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; };
    skip();
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    skip();
    if (digit())
        return true;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        skip();
        return digit();
    }
    return false;
}

const char* markWord(MarkState m) {
    switch (m) {
    case MarkState::ExistingMark:
        return "existing";
    case MarkState::NewMark:
        return "new";
    case MarkState::Unmarked:
        break;
    }
    return "none";
}

// "YYYY-MM-DD" into out when the column holds a real calendar date.
bool isoDateInto(QStringView c, char* out) {
    // The date must fill the first eight characters, with nothing but blanks behind it. All tests
    // come before the first write, so out is untouched on failure. On success exactly ten
    // characters are written, without a terminator.
    if (c.size() < 8 || !isBlank(c.mid(8)))
        return false;
    int part[3];
    // The pairs begin at positions 0, 3 and 6. A blank may stand for a leading zero, but the
    // second character must be a digit: " 5" reads as 5, "5 " is refused.
    for (int k = 0; k < 3; ++k) {
        const QChar a = c[k * 3], b = c[k * 3 + 1];
        if (b < u'0' || b > u'9' || !((a >= u'0' && a <= u'9') || a == u' '))
            return false;
        part[k] = (a == u' ' ? 0 : (a.unicode() - '0') * 10) + (b.unicode() - '0');
    }
    // Both separators must be the same one: "95/03/07" passes, "95/03-07" does not.
    if (c[2] != c[5] || (c[2] != u'/' && c[2] != u'-' && c[2] != u'.'))
        return false;
    // The leap-year test needs the full year, so the two digits are widened first.
    const int year = int(windowedYear(part[0]));
    const int month = part[1];
    const int day = part[2];
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is checked before it indexes the table. The table allows 29 days in February, and
    // the last condition takes the 29th away in common years.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap))
        return false;
    out[0] = char('0' + year / 1000);
    out[1] = char('0' + year / 100 % 10);
    out[2] = char('0' + year / 10 % 10);
    out[3] = char('0' + year % 10);
    out[4] = '-';
    out[5] = char('0' + month / 10);
    out[6] = char('0' + month % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
    return true;
}

} // namespace

std::string_view recordFieldName(RecordField field) {
    // The index is not checked, so field must be one of the enumerators that have a name.
    return kNames[size_t(field)];
}

const std::vector<RecordField>& allRecordFields() {
    // Built on the first call and kept for the life of the program, so the reference stays valid.
    // Counting from 0 gives the fields in the order of their names, which is also the default
    // column order.
    static const std::vector<RecordField> all = [] {
        std::vector<RecordField> v;
        for (int f = 0; f < kRecordFieldCount; ++f)
            v.push_back(RecordField(f));
        return v;
    }();
    return all;
}

Result<std::vector<RecordField>> parseRecordFields(QStringView list) {
    std::vector<RecordField> fields;
    qsizetype from = 0;
    for (;;) {
        qsizetype comma = list.indexOf(u',', from);
        // Names are compared exactly, with no trimming or change of letter case. An empty list or
        // a trailing comma yields an empty name, which matches nothing and fails like an unknown
        // one.
        const QStringView name = list.mid(from, comma < 0 ? list.size() - from : comma - from);
        const auto at = std::find_if(kNames.begin(), kNames.end(), [&](std::string_view n) {
            return QLatin1StringView(n.data(), qsizetype(n.size())) == name;
        });
        if (at == kNames.end()) {
            // The message lists the names that are allowed, so the user can correct the request
            // from it.
            QString names;
            for (std::string_view n : kNames)
                names += (names.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QLatin1StringView(n.data(), qsizetype(n.size()));
            return Result<std::vector<RecordField>>::failure(QStringLiteral("unknown field \"") +
                                                             name.toString() +
                                                             QStringLiteral("\" (") + names + u')');
        }
        // Fields keep the order in which they were asked for, and that becomes the order of the
        // columns.
        fields.push_back(RecordField(at - kNames.begin()));
        if (comma < 0)
            return fields;
        from = comma + 1;
    }
}

QString isoDate(QStringView column) {
    char out[10];
    return isoDateInto(column, out) ? QString::fromLatin1(out, 10) : QString();
}

RecordWriter::RecordWriter(Format format, std::vector<RecordField> fields) : format_(format) {
    defaultFields_ = fields.empty();
    // No fields means the default set. JSON entries then leave out the window's fields, as the
    // window object around them carries those. A chosen list is used as it stands in both formats,
    // so a window field named in it is repeated in each JSON entry.
    if (fields.empty()) {
        fields_ = allRecordFields();
        for (RecordField f : fields_)
            if (!isWindowField(f))
                entryFields_.push_back(f);
    } else {
        fields_ = std::move(fields);
        entryFields_ = fields_;
    }
}

void RecordWriter::appendDocumentStart(QByteArray& out) const {
    // JSON opens the array of windows here, and appendDocumentEnd closes it. TSV gets a heading
    // row instead and has no closing text.
    if (format_ == Format::Json) {
        out += R"({"format":"kestrin-catalogue","version":2,"windows":[)";
        return;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0)
            out += '\t';
        const std::string_view n = recordFieldName(fields_[i]);
        out.append(n.data(), qsizetype(n.size()));
    }
    out += '\n';
}

void RecordWriter::appendDocumentEnd(QByteArray& out, bool wroteWindow) const {
    // The flag changes the layout alone: after a window the closing bracket goes on a line of its
    // own.
    if (format_ == Format::Json)
        out += wroteWindow ? "\n]}\n" : "]}\n";
}

void RecordWriter::appendWindowStart(QByteArray& out, RecordWindow& w, bool firstWindow) const {
    // Has to run before the first appendEntry for this window, in TSV too, where it adds nothing
    // to out: it fills written, writtenSize and writtenRow, which the rows copy from.
    const bool json = format_ == Format::Json;
    auto text = [&](QByteArray& cell, QStringView value, bool nullWhenEmpty) {
        cell.clear();
        // The eight extra bytes cover the two quotation marks or the word null.
        char* p = room(cell, value.size() * kMostPerUnit + 8);
        if (json && nullWhenEmpty && value.isEmpty()) {
            p = put(p, "null");
        } else if (json) {
            *p++ = '"';
            p = escaped<Escape::JsonField>(p, value);
            *p++ = '"';
        } else {
            p = escaped<Escape::TsvField>(p, value);
        }
        done(cell, p);
    };
    // The four cells are stored in the order of the first four record fields, because value()
    // picks a cell by the field's number. An empty path becomes null in JSON, while an empty
    // caption stays an empty string.
    text(w.written[0], w.path, true);
    text(w.written[1], w.caption, false);
    if (w.net)
        text(w.written[2], w.net->name, true);
    else
        w.written[2] = json ? QByteArray("null") : QByteArray();
    w.written[3] = w.netNumber >= 1 ? QByteArray::number(w.netNumber)
                                    : (json ? QByteArray("null") : QByteArray());
    w.writtenSize = 0;
    for (const QByteArray& cell : w.written)
        w.writtenSize += cell.size();
    // The four cells joined by tabs, as a default TSV row begins. Keeping them joined lets each
    // row copy them in one step.
    w.writtenRow = w.written[0] + '\t' + w.written[1] + '\t' + w.written[2] + '\t' + w.written[3];
    if (!json)
        return;
    if (!firstWindow)
        out += ',';
    out += "\n{\"path\":" + w.written[0] + ",\"caption\":" + w.written[1] +
           ",\"net\":" + w.written[2] + ",\"net_number\":" + w.written[3] + ",\"header\":[";
    // Each header line makes its own room, as the text appended before it may have moved the
    // buffer. The four extra bytes hold the comma and the quotation marks.
    for (size_t i = 0; i < w.header.size(); ++i) {
        char* p = room(out, w.header[i].size() * kMostPerUnit + 4);
        if (i > 0)
            *p++ = ',';
        *p++ = '"';
        p = escaped<Escape::JsonField>(p, w.header[i]);
        *p++ = '"';
        done(out, p);
    }
    out += "],\"entries\":[";
}

void RecordWriter::appendWindowEnd(QByteArray& out, const RecordWindow&) const {
    if (format_ == Format::Json)
        out += "]}";
}

namespace {

// One entry being written: its columns cut once, its numbers read once.
class EntryWriting {
public:
    // Keeps references to the window and the entry and views into its text, so it must not outlive
    // them. In a search result the entry's own text begins after a prefix, and the net's column
    // positions are shifted by its length.
    EntryWriting(const RecordWindow& w, const RecordEntry& e)
        : w_(w), e_(e), offset_(w.result ? FormTable::kResultPrefix : 0) {
        if (!w.net)
            return;
        // The net's fields count from 1. One without a start or a length is absent in this net and
        // is written as null. One that merely lies past the end of a short line is present but
        // empty.
        for (size_t k = 1; k <= 6; ++k) {
            const FieldRange& r = w.net->fields[k];
            has_[k] = r.start > 0 && r.length > 0;
            if (has_[k])
                column_[k] = columns(e.text, r.start + offset_, r.length);
        }
    }

    // The field's name (JSON) and value, behind the separator unless it is the first.
    template <bool Json>
    [[gnu::always_inline]] inline char* named(char* p, RecordField f, bool first) {
        // Field names are plain ASCII without quotation marks or backslashes, so they go out
        // unescaped.
        if constexpr (Json) {
            if (!first)
                *p++ = ',';
            *p++ = '"';
            p = put(p, kNames[size_t(f)]);
            *p++ = '"';
            *p++ = ':';
        } else if (!first) {
            *p++ = '\t';
        }
        return value<Json>(p, f);
    }

    char* windowRow(char* p) const {
        std::memcpy(p, w_.writtenRow.constData(), size_t(w_.writtenRow.size()));
        return p + w_.writtenRow.size();
    }

    template <bool Json> [[gnu::always_inline]] inline char* value(char* p, RecordField f) {
        const size_t field = size_t(netField(f));
        switch (f) {
        case RecordField::Path:
        case RecordField::Caption:
        case RecordField::Net:
        case RecordField::NetNumber: {
            // These cells were escaped, and quoted for JSON, in appendWindowStart, so they are
            // copied as they are.
            const QByteArray& cell = w_.written[size_t(f)];
            std::memcpy(p, cell.constData(), size_t(cell.size()));
            return p + cell.size();
        }
        case RecordField::Row:
            return putInt(p, e_.row);
        case RecordField::Item: {
            // The prefix is cut off first, and no more than the line holds, so a line shorter than
            // the prefix gives empty text. holdsNumber is asked because ColumnNumber would turn
            // blanks into 0 where null is wanted.
            const QStringView digits = libraryEntryNumberText(
                w_.netNumber, e_.text.mid(std::min<qsizetype>(offset_, e_.text.size())));
            return holdsNumber(digits) ? ColumnNumber(digits).put(p, Json) : putNull(p, Json);
        }
        case RecordField::SourcePath:
            return e_.sourcePath.isEmpty() ? putNull(p, Json)
                                           : putText<false>(p, e_.sourcePath, Json);
        case RecordField::SourceRow:
            return e_.sourceRow > 0 ? putInt(p, e_.sourceRow) : putNull(p, Json);
        case RecordField::Date: {
            // The date goes between two places kept for quotation marks: JSON writes all 12
            // characters, TSV the 10 inside.
            char iso[12];
            if (!has_[field] || !isoDateInto(column_[field], iso + 1))
                return putNull(p, Json);
            iso[0] = iso[11] = '"';
            return Json ? put(p, std::string_view(iso, 12)) : put(p, std::string_view(iso + 1, 10));
        }
        case RecordField::Size:
        case RecordField::SizeBytes:
        case RecordField::Count: {
            // Size and SizeBytes share one reading, so the column is parsed once, whichever is
            // asked for first.
            ColumnNumber& n = f == RecordField::Count ? count_ : size_;
            if (!n.read) {
                n = has_[field] && !isBlank(column_[field]) ? ColumnNumber(column_[field])
                                                            : ColumnNumber();
                n.read = true;
            }
            // For this net the column's number is multiplied by 1024, so 12 gives 12288; for the
            // others size_bytes equals size. times() returns a copy, so the shared reading stays
            // as it was for Size.
            if (f == RecordField::SizeBytes && w_.netNumber == NetTable::YuiNet)
                return n.times(1024).put(p, Json);
            return n.put(p, Json);
        }
        case RecordField::Mark:
            if (Json)
                *p++ = '"';
            p = put(p, markWord(e_.mark));
            if (Json)
                *p++ = '"';
            return p;
        case RecordField::Line:
            // The whole line is written, with any result prefix and its blanks, in the escape that
            // keeps undecoded bytes.
            return putText<true>(p, e_.text, Json);
        default: // the text fields: id, file_name, data_name and the columns as written
            return has_[field] ? putText<false>(p, trimmedBlanks(column_[field]), Json)
                               : putNull(p, Json);
        }
    }

private:
    const RecordWindow& w_;
    const RecordEntry& e_;
    const int offset_;
    std::array<QStringView, 7> column_{};
    std::array<bool, 7> has_{};
    ColumnNumber size_, count_;
};

// The fields from First on, in the default order, each known where it is written.
template <bool Json, int First, int... I>
char* allFields(EntryWriting& writing, char* p, std::integer_sequence<int, I...>) {
    ((p = writing.named<Json>(p, RecordField(First + I), I == 0)), ...);
    return p;
}

template <bool Json>
char* entryRecord(const std::vector<RecordField>& fields, bool defaultFields, EntryWriting& writing,
                  char* p) {
    // The window's four fields lead every row of TSV and stay on the window object in JSON.
    constexpr int first = int(RecordField::Row);
    // In the default set the fields are known at compile time, so value() can be reduced to the
    // one case needed for each. The loop at the end does the same work for a chosen list, deciding
    // field by field.
    if (defaultFields && Json)
        return allFields<Json, first>(writing, p,
                                      std::make_integer_sequence<int, kRecordFieldCount - first>());
    if (defaultFields) {
        p = writing.windowRow(p);
        *p++ = '\t';
        return allFields<Json, first>(writing, p,
                                      std::make_integer_sequence<int, kRecordFieldCount - first>());
    }
    bool firstField = true;
    for (const RecordField f : fields) {
        p = writing.named<Json>(p, f, firstField);
        firstField = false;
    }
    return p;
}

} // namespace

void RecordWriter::appendEntry(QByteArray& out, const RecordWindow& w, const RecordEntry& e,
                               bool firstEntry) const {
    // The window must have been through appendWindowStart. firstEntry matters to JSON alone, where
    // it leaves out the comma before the first object; a TSV row ends in its own line feed.
    const bool json = format_ == Format::Json;
    const std::vector<RecordField>& fields = json ? entryFields_ : fields_;
    // Every value is at most as long as the line, the window's and the source's texts aside.
    char* p =
        room(out, 4 + w.writtenSize + e.sourcePath.size() * kMostPerUnit +
                      qsizetype(fields.size()) * (kMostPerField + e.text.size() * kMostPerUnit));
    EntryWriting writing(w, e);
    if (json) {
        p = put(p, firstEntry ? "\n{" : ",\n{");
        p = entryRecord<true>(fields, defaultFields_, writing, p);
        *p++ = '}';
    } else {
        p = entryRecord<false>(fields, defaultFields_, writing, p);
        *p++ = '\n';
    }
    done(out, p);
}

} // namespace kestrin
