// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/NetTable.h"
#include "search/SearchRequest.h"
#include "text/Text.h"

#include <QStringView>

#include <string>
#include <vector>

namespace kestrin {

// The match rule of a confirmed search mode, ready to test one entry after another.
// Text modes compare character by character with letter case ignored, inside the field's
// column range only; number modes compare the NumericValue of the field; date modes compare
// year, month and day as columnDate reads them (two-digit years windowed: 80-99 are the
// 1980s and 1990s, 00-79 the years from 2000).
class SearchMatcher {
public:
    explicit SearchMatcher(const SearchRequest& request);

    // The field searched: the kind, 1 to 6.
    int field() const { return field_; }
    // Index of the last non-empty criterion (text modes), 0 otherwise.
    int lastCriterion() const { return lastCriterion_; }

    // Whether the entry text is a hit, its field standing at range.
    bool matches(QStringView entry, FieldRange range) const;

private:
    enum class Rule { AnyText, AllText, AtLeast, AtMost, OnOrAfter, OnOrBefore };

    bool textFound(const std::u16string& criterion, std::u16string_view field) const;
    bool anyFound(std::u16string_view field, int width) const;

    Rule rule_ = Rule::AnyText;
    int field_ = 1;
    int lastCriterion_ = 0;
    std::vector<std::u16string> criteria_; // upper case
    double number_ = 0;
    ColumnDate date_;
    mutable std::u16string fieldBuffer_; // the field in upper case; only grows
    const char16_t* upperTable_;
};

// A character in upper case, as the search compares text: one UTF-16 unit to one unit.
char16_t searchUpper(char16_t c);

} // namespace kestrin
