// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchMatcher.h"

#include "text/Text.h"

#include <QChar>

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

QString searchCaption(int kind) {
    switch (kind) {
    case DataNameField:
        return QStringLiteral("データ名検索");
    case IdField:
        return QStringLiteral("ＩＤ検索");
    case DateField:
        return QStringLiteral("日付検索");
    case SizeField:
        return QStringLiteral("サイズ検索");
    case CountField:
        return QStringLiteral("参照数検索");
    case FileNameField:
        return QStringLiteral("ファイル名検索");
    default:
        return QString();
    }
}

namespace {

// The upper case of every UTF-16 unit, built once: a search looks up each character of each
// entry's field.
struct UpperTable {
    std::unique_ptr<char16_t[]> upper{new char16_t[0x10000]};
    UpperTable() {
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            char16_t u = char16_t(c);
            if (c < 0x80) {
                if (c >= u'a' && c <= u'z')
                    u = char16_t(c - 0x20);
            } else {
                const char32_t q = QChar::toUpper(c);
                // An upper case outside the 16-bit range would not fit one unit, so such a
                // character stays as it is and text keeps its length.
                u = q <= 0xFFFF ? char16_t(q) : char16_t(c);
            }
            upper[c] = u;
        }
    }
};

const char16_t* upperTable() {
    // The table is built on the first call and lives until the program ends, so matchers can keep
    // the bare pointer.
    static const UpperTable table;
    return table.upper.get();
}

// Whether needle (not empty) occurs in hay: candidates for its first character are looked for
// eight at a time, and only they are compared whole.
bool contains(std::u16string_view hay, std::u16string_view needle) {
    const size_t n = needle.size();
    if (n > hay.size())
        return false;
    const char16_t first = needle[0];
    const char16_t* h = hay.data();
    // With 10 units of hay and a needle of 3 there are 8 starts, 0 to 7. A candidate below this
    // bound has its whole needle inside hay, so the memcmp calls need no length check of their
    // own.
    const size_t starts = hay.size() - n + 1; // positions where the needle may begin
    const size_t restBytes = (n - 1) * sizeof(char16_t);
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi16(short(first));
    for (; i + 8 <= starts; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, f)));
        while (m) {
            // The mask holds two bits per unit, so the bit number is halved: a match in unit 3
            // sets bits 6 and 7, ctz gives 6 and k is 3.
            const size_t k = size_t(__builtin_ctz(m)) >> 1;
            if (std::memcmp(h + i + k + 1, needle.data() + 1, restBytes) == 0)
                return true;
            // Both bits of the unit must go, or the same candidate would come up again.
            m &= ~(3u << (2 * k));
        }
    }
#endif
    for (; i < starts; ++i)
        if (h[i] == first && std::memcmp(h + i + 1, needle.data() + 1, restBytes) == 0)
            return true;
    return false;
}

// Characters start..start+length-1 (from 1) of the text, cut where the text ends.
QStringView columns(QStringView text, int start, int length) {
    // A start below 1 or past the end gives an empty view. For "abcdef", start 3 and length 10
    // give "cdef", as the length is cut to the 4 units left.
    if (start < 1 || length <= 0 || start > text.size())
        return {};
    return text.mid(start - 1, std::min<qsizetype>(length, text.size() - (start - 1)));
}

} // namespace

char16_t searchUpper(char16_t c) {
    return upperTable()[c];
}

SearchMatcher::SearchMatcher(const SearchRequest& request) : upperTable_(upperTable()) {
    field_ = request.kind();
    const bool second = request.secondOption();
    switch (field_) {
    case DataNameField:
        rule_ = second ? Rule::AllText : Rule::AnyText;
        break;
    case DateField:
        rule_ = second ? Rule::OnOrBefore : Rule::OnOrAfter;
        break;
    case SizeField:
    case CountField:
        rule_ = second ? Rule::AtMost : Rule::AtLeast;
        break;
    default:
        rule_ = Rule::AnyText;
        break;
    }
    const auto& c = request.SearchCriteria;
    if (rule_ == Rule::AnyText || rule_ == Rule::AllText) {
        for (int i = 0; i < int(c.size()); ++i) {
            if (c[size_t(i)].isEmpty())
                break;
            lastCriterion_ = i;
            std::u16string u;
            u.reserve(size_t(c[size_t(i)].size()));
            for (QChar ch : c[size_t(i)])
                u.push_back(searchUpper(ch.unicode()));
            criteria_.push_back(std::move(u));
        }
    } else if (rule_ == Rule::AtLeast || rule_ == Rule::AtMost) {
        number_ = NumericValue(c[0]);
    } else {
        date_ = columnDate(c[0], 1);
    }
}

bool SearchMatcher::textFound(const std::u16string& criterion, std::u16string_view field) const {
    return contains(field, criterion);
}

bool SearchMatcher::anyFound(std::u16string_view field, int width) const {
    // One pass over the field for the first characters of every criterion at once; only
    // where one of them stands are the criteria starting with it compared whole. A
    // criterion longer than the field's range is skipped, even where the entry is longer.
    const char16_t* h = field.data();
    const size_t n = field.size();
    // Tests all criteria at position j. The check against n comes before memcmp and keeps a
    // criterion that would run past the field's end from being read there.
    auto hitAt = [&](size_t j) {
        for (const std::u16string& c : criteria_)
            if (c[0] == h[j] && qsizetype(c.size()) <= width && j + c.size() <= n &&
                std::memcmp(h + j + 1, c.data() + 1, (c.size() - 1) * sizeof(char16_t)) == 0)
                return true;
        return false;
    };
    size_t i = 0;
#if defined(__SSE2__)
    // The bound matches the size of firsts; a longer list would be left to the scalar loop below.
    if (!criteria_.empty() && criteria_.size() <= 5) {
        __m128i firsts[5];
        const size_t k = criteria_.size();
        for (size_t c = 0; c < k; ++c)
            firsts[c] = _mm_set1_epi16(short(criteria_[c][0]));
        // The limit is n and not a count of starts as in contains, because the criteria differ in
        // length; hitAt checks the end for each.
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            __m128i any = _mm_cmpeq_epi16(v, firsts[0]);
            for (size_t c = 1; c < k; ++c)
                any = _mm_or_si128(any, _mm_cmpeq_epi16(v, firsts[c]));
            unsigned m = unsigned(_mm_movemask_epi8(any));
            while (m) {
                const size_t at = size_t(__builtin_ctz(m)) >> 1;
                if (hitAt(i + at))
                    return true;
                m &= ~(3u << (2 * at));
            }
        }
    }
#endif
    for (; i < n; ++i)
        if (hitAt(i))
            return true;
    return false;
}

bool SearchMatcher::matches(QStringView entry, FieldRange range) const {
    const int s = range.start;
    const int w = range.length;
    switch (rule_) {
    case Rule::AnyText:
    case Rule::AllText: {
        const QStringView f = columns(entry, s, w);
        if (fieldBuffer_.size() < size_t(f.size()))
            fieldBuffer_.resize(size_t(f.size()));
        const char16_t* const upper = upperTable_;
        const char16_t* from = f.utf16();
        char16_t* to = fieldBuffer_.data();
        for (qsizetype i = 0; i < f.size(); ++i)
            to[i] = upper[from[i]];
        const std::u16string_view view(fieldBuffer_.data(), size_t(f.size()));
        if (rule_ == Rule::AnyText)
            return anyFound(view, w);
        // A criterion longer than the field's range is skipped, even where the entry is longer.
        for (const std::u16string& c : criteria_)
            if (qsizetype(c.size()) > w || !textFound(c, view))
                return false;
        return !criteria_.empty();
    }
    case Rule::AtLeast:
        return NumericValue(columns(entry, s, w)) >= number_;
    case Rule::AtMost:
        return NumericValue(columns(entry, s, w)) <= number_;
    case Rule::OnOrAfter:
    case Rule::OnOrBefore: {
        // An entry that ends before its date has none: no test on it is true.
        if (s < 1 || s > entry.size())
            return false;
        const ColumnDate d = columnDate(entry, s);
        return rule_ == Rule::OnOrAfter ? d >= date_ : d <= date_;
    }
    }
    return false;
}

} // namespace kestrin
