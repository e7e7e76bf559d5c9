// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/EntryRecord.h"

#include "catalogue/DataFile.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

namespace {

constexpr std::array<std::string_view, kRecordFieldCount> kNames{
    "path",       "caption",    "net",       "net_number", "row",  "item",       "source_path",
    "source_row", "id",         "date",      "date_text",  "size", "size_bytes", "size_text",
    "count",      "count_text", "file_name", "data_name",  "mark", "line"};

// The net's field each text field is cut from.
int netField(RecordField f) {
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
    const qsizetype size = out.size();
    if (out.capacity() < size + most)
        out.reserve(std::max(size + most, out.capacity() * 2));
    out.resize(size + most);
    return out.data() + size;
}
void done(QByteArray& out, const char* end) {
    out.resize(end - out.constData());
}

char* put(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

char* putHex2(char* p, unsigned v, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    *p++ = digits[(v >> 4) & 0xF];
    *p++ = digits[v & 0xF];
    return p;
}

enum class Escape { TsvField, TsvLine, JsonField, JsonLine };

// The text in UTF-8 with the escapes of its kind of value (see RecordWriter).
template <Escape E> char* escaped(char* p, QStringView text) {
    constexpr bool json = E == Escape::JsonField || E == Escape::JsonLine;
    constexpr bool line = E == Escape::TsvLine || E == Escape::JsonLine;
    const char16_t* s = text.utf16();
    const char16_t* const e = s + text.size();
    while (s < e) {
#if defined(__SSE2__)
        // Runs of printable ASCII that need no escape, eight units at a time.
        while (e - s >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1F)),
                                          _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
            plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\\')), plain);
            if constexpr (json)
                plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), plain);
            if (_mm_movemask_epi8(plain) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            s += 8;
            p += 8;
        }
        if (s >= e)
            break;
#endif
        const char16_t c = *s++;
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') {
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
            if constexpr (line)
                p = putHex2(put(p, json ? "\\\\x" : "\\x"), c - 0xDC00, true);
            else
                p = put(p, "\xEF\xBF\xBD");
        } else if (c <= 0xDBFF && s < e && *s >= 0xDC00 && *s <= 0xDFFF &&
                   !cp932::isPlaceholder(*s)) {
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
    return std::to_chars(p, p + 24, v).ptr;
}

// A number as JSON writes it (an integer without a fraction); nothing for one JSON cannot
// hold (infinity).
char* putNumber(char* p, double v, bool json) {
    if (!std::isfinite(v))
        return json ? put(p, "null") : p;
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        return putInt(p, static_cast<long long>(v));
    return std::to_chars(p, p + 32, v).ptr;
}

char* putNull(char* p, bool json) {
    return json ? put(p, "null") : p;
}

// Characters start.. of a line (from 1), at most length of them; empty past the end.
QStringView columns(QStringView text, int start, int length) {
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
    if (c.size() < 8 || !isBlank(c.mid(8)))
        return false;
    int part[3];
    for (int k = 0; k < 3; ++k) {
        const QChar a = c[k * 3], b = c[k * 3 + 1];
        if (b < u'0' || b > u'9' || !((a >= u'0' && a <= u'9') || a == u' '))
            return false;
        part[k] = (a == u' ' ? 0 : (a.unicode() - '0') * 10) + (b.unicode() - '0');
    }
    if (c[2] != c[5] || (c[2] != u'/' && c[2] != u'-' && c[2] != u'.'))
        return false;
    const int year = int(windowedYear(part[0]));
    const int month = part[1];
    const int day = part[2];
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap))
        return false;
    std::to_chars(out, out + 4, year);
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
    return kNames[size_t(field)];
}

bool isWindowField(RecordField field) {
    return field == RecordField::Path || field == RecordField::Caption ||
           field == RecordField::Net || field == RecordField::NetNumber;
}

const std::vector<RecordField>& allRecordFields() {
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
        const QStringView name = list.mid(from, comma < 0 ? list.size() - from : comma - from);
        const auto at = std::find_if(kNames.begin(), kNames.end(), [&](std::string_view n) {
            return QLatin1StringView(n.data(), qsizetype(n.size())) == name;
        });
        if (at == kNames.end()) {
            QString names;
            for (std::string_view n : kNames)
                names += (names.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QLatin1StringView(n.data(), qsizetype(n.size()));
            return Result<std::vector<RecordField>>::failure(QStringLiteral("unknown field \"") +
                                                             name.toString() +
                                                             QStringLiteral("\" (") + names + u')');
        }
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
    if (format_ == Format::Json)
        out += wroteWindow ? "\n]}\n" : "]}\n";
}

void RecordWriter::appendWindowStart(QByteArray& out, RecordWindow& w, bool firstWindow) const {
    const bool json = format_ == Format::Json;
    auto text = [&](QByteArray& cell, QStringView value, bool nullWhenEmpty) {
        cell.clear();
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
    text(w.written[0], w.path, true);
    text(w.written[1], w.caption, false);
    if (w.net)
        text(w.written[2], w.net->name, true);
    else
        w.written[2] = json ? QByteArray("null") : QByteArray();
    w.written[3] = w.netNumber >= 1 ? QByteArray::number(w.netNumber)
                                    : (json ? QByteArray("null") : QByteArray());
    if (!json)
        return;
    if (!firstWindow)
        out += ',';
    out += "\n{\"path\":" + w.written[0] + ",\"caption\":" + w.written[1] +
           ",\"net\":" + w.written[2] + ",\"net_number\":" + w.written[3] + ",\"header\":[";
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

void RecordWriter::appendEntry(QByteArray& out, const RecordWindow& w, const RecordEntry& e,
                               bool firstEntry) const {
    const bool json = format_ == Format::Json;
    const std::vector<RecordField>& fields = json ? entryFields_ : fields_;
    const int offset = w.result ? FormTable::kResultPrefix : 0;
    const QStringView own = e.text.mid(std::min<qsizetype>(offset, e.text.size()));

    // Every value is at most as long as the line, the window's and the source's texts aside.
    qsizetype most =
        4 + qsizetype(fields.size()) * kMostPerField + e.sourcePath.size() * kMostPerUnit;
    for (RecordField f : fields) {
        if (f == RecordField::SourcePath)
            continue;
        if (isWindowField(f))
            most += w.written[size_t(f)].size();
        else
            most += e.text.size() * kMostPerUnit;
    }
    char* p = room(out, most);

    if (json)
        p = put(p, firstEntry ? "\n{" : ",\n{");
    bool first = true;
    for (RecordField f : fields) {
        if (json) {
            if (!first)
                *p++ = ',';
            *p++ = '"';
            p = put(p, recordFieldName(f));
            p = put(p, "\":");
        } else if (!first) {
            *p++ = '\t';
        }
        first = false;

        if (isWindowField(f)) {
            const QByteArray& cell = w.written[size_t(f)];
            std::memcpy(p, cell.constData(), size_t(cell.size()));
            p += cell.size();
            continue;
        }
        const int field = netField(f);
        QStringView column;
        bool hasField = false;
        if (field != 0 && w.net) {
            const FieldRange& r = w.net->field(field);
            hasField = r.start > 0 && r.length > 0;
            if (hasField)
                column = columns(e.text, r.start + offset, r.length);
        }
        switch (f) {
        case RecordField::Row:
            p = putInt(p, e.row);
            break;
        case RecordField::Item: {
            const QStringView digits = libraryEntryNumberText(w.netNumber, own);
            p = holdsNumber(digits) ? putNumber(p, columnValue(digits), json) : putNull(p, json);
            break;
        }
        case RecordField::SourcePath:
            if (e.sourcePath.isEmpty()) {
                p = putNull(p, json);
            } else if (json) {
                *p++ = '"';
                p = escaped<Escape::JsonField>(p, e.sourcePath);
                *p++ = '"';
            } else {
                p = escaped<Escape::TsvField>(p, e.sourcePath);
            }
            break;
        case RecordField::SourceRow:
            p = e.sourceRow > 0 ? putInt(p, e.sourceRow) : putNull(p, json);
            break;
        case RecordField::Date: {
            char iso[10];
            if (hasField && isoDateInto(column, iso)) {
                if (json)
                    *p++ = '"';
                p = put(p, std::string_view(iso, 10));
                if (json)
                    *p++ = '"';
            } else {
                p = putNull(p, json);
            }
            break;
        }
        case RecordField::Size:
        case RecordField::SizeBytes:
        case RecordField::Count:
            if (!hasField || isBlank(column)) {
                p = putNull(p, json);
            } else {
                double v = columnValue(column);
                if (f == RecordField::SizeBytes && w.netNumber == NetTable::YuiNet)
                    v *= 1024;
                p = putNumber(p, v, json);
            }
            break;
        case RecordField::Mark:
            if (json)
                *p++ = '"';
            p = put(p, markWord(e.mark));
            if (json)
                *p++ = '"';
            break;
        case RecordField::Line:
            if (json) {
                *p++ = '"';
                p = escaped<Escape::JsonLine>(p, e.text);
                *p++ = '"';
            } else {
                p = escaped<Escape::TsvLine>(p, e.text);
            }
            break;
        default: // the text fields: id, file_name, data_name and the columns as written
            if (!hasField) {
                p = putNull(p, json);
            } else if (json) {
                *p++ = '"';
                p = escaped<Escape::JsonField>(p, trimmedBlanks(column));
                *p++ = '"';
            } else {
                p = escaped<Escape::TsvField>(p, trimmedBlanks(column));
            }
            break;
        }
    }
    *p++ = json ? '}' : '\n';
    done(out, p);
}

} // namespace kestrin
