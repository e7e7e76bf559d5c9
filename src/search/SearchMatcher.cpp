#include "search/SearchMatcher.h"

#include "text/Text.h"

#include <QChar>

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

char16_t searchUpper(char16_t c) {
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    const char32_t u = QChar::toUpper(char32_t(c));
    return u <= 0xFFFF ? char16_t(u) : c;
}

namespace {

// Characters start..start+length-1 (from 1) of the text, cut where the text ends.
QStringView columns(QStringView text, int start, int length) {
    if (start < 1 || length <= 0 || start > text.size())
        return {};
    return text.mid(start - 1, std::min<qsizetype>(length, text.size() - (start - 1)));
}

} // namespace

SearchMatcher::SearchMatcher(const SearchRequest& request) {
    field_ = request.kind();
    const bool second = request.SearchMode > 20;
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
        const QStringView d(c[0]);
        date_[0] = NumericValue(columns(d, 1, 2));
        date_[1] = NumericValue(columns(d, 4, 2));
        date_[2] = NumericValue(columns(d, 7, 2));
    }
}

bool SearchMatcher::textFound(const std::u16string& criterion, std::u16string_view field) const {
    // A criterion longer than the field's range is skipped, even where the entry is longer.
    return field.find(criterion) != std::u16string_view::npos;
}

bool SearchMatcher::matches(QStringView entry, FieldRange range) const {
    const int s = range.start;
    const int w = range.length;
    switch (rule_) {
    case Rule::AnyText:
    case Rule::AllText: {
        const QStringView f = columns(entry, s, w);
        field_buffer_.resize(size_t(f.size()));
        for (qsizetype i = 0; i < f.size(); ++i)
            field_buffer_[size_t(i)] = searchUpper(f[i].unicode());
        const std::u16string_view view(field_buffer_);
        for (const std::u16string& c : criteria_) {
            const bool found = qsizetype(c.size()) <= w && textFound(c, view);
            if (rule_ == Rule::AnyText && found)
                return true;
            if (rule_ == Rule::AllText && !found)
                return false;
        }
        return rule_ == Rule::AllText && !criteria_.empty();
    }
    case Rule::AtLeast:
        return NumericValue(columns(entry, s, w)) >= number_;
    case Rule::AtMost:
        return NumericValue(columns(entry, s, w)) <= number_;
    case Rule::OnOrAfter:
    case Rule::OnOrBefore: {
        const double d[3] = {NumericValue(columns(entry, s, 2)),
                             NumericValue(columns(entry, s + 3, 2)),
                             NumericValue(columns(entry, s + 6, 2))};
        int order = 0;
        for (int k = 0; k < 3 && order == 0; ++k)
            order = d[k] < date_[k] ? -1 : d[k] > date_[k] ? 1 : 0;
        return rule_ == Rule::OnOrAfter ? order >= 0 : order <= 0;
    }
    }
    return false;
}

} // namespace kestrin
