// SPDX-License-Identifier: GPL-3.0-or-later
// The data-name match against the plain rule it stands for: upper-case field and criterion
// one unit at a time, then look for the criterion anywhere in the field's columns. Fields of
// every length up to several vector widths, criteria that start near and across their
// edges, and first characters that come back often without the rest.
#include "search/SearchMatcher.h"

#include <QChar>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

using namespace kestrin;

namespace {

char16_t plainUpper(char16_t c) {
    const char32_t u = QChar::toUpper(char32_t(c));
    return u <= 0xFFFF ? char16_t(u) : c;
}

bool plainRule(const QString& entry, FieldRange range, const QStringList& criteria, bool all) {
    QString field = entry.mid(range.start - 1, range.length);
    for (QChar& c : field)
        c = QChar(plainUpper(c.unicode()));
    for (const QString& criterion : criteria) {
        QString upper = criterion;
        for (QChar& c : upper)
            c = QChar(plainUpper(c.unicode()));
        const bool found = upper.size() <= range.length && field.contains(upper);
        if (found != all)
            return found;
    }
    return all;
}

TEST(TextScan, FindsExactlyWhatThePlainRuleFinds) {
    // Letters that fold together (a/A, ａ/Ａ, ß stays), a kana and a placeholder byte.
    const char16_t alphabet[] = {u'a', u'A', u'b', u'ａ', u'Ａ', u'ß', u'騎', 0xDC81};
    std::mt19937 random(15);
    auto text = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(alphabet[random() % std::size(alphabet)]);
        return s;
    };
    int hits = 0;
    for (int round = 0; round < 20000; ++round) {
        const QString entry = text(int(random() % 45));
        const FieldRange range{int(1 + random() % 6), int(random() % 40)};
        QStringList criteria;
        for (int k = 0, n = int(1 + random() % 3); k < n; ++k)
            criteria << text(int(1 + random() % 3));
        const bool all = random() % 2;
        SearchRequest request;
        request.SearchMode = all ? 21 : 11;
        for (int k = 0; k < criteria.size(); ++k)
            request.SearchCriteria[size_t(k)] = criteria[k];
        const bool expected = plainRule(entry, range, criteria, all);
        hits += expected;
        ASSERT_EQ(SearchMatcher(request).matches(entry, range), expected)
            << entry.toStdString() << " [" << range.start << "," << range.length << "] "
            << criteria.join(u'|').toStdString() << (all ? " all" : " any");
    }
    EXPECT_GT(hits, 2000); // both answers well represented
    EXPECT_LT(hits, 18000);
}

} // namespace
