// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace kestrin {

// The option button a search was confirmed with; OK adds its number to the kind.
enum class SearchOption { First = 10, Second = 20 };

// A confirmed search by the number SearchMode then holds (the kind plus its option). Callers
// outside the search, the batch front end among them, know searches by these numbers.
enum class SearchMethod {
    AnyDataName = 11,
    Id = 12,
    OnOrAfterDate = 13,
    AtLeastSize = 14,
    AtLeastCount = 15,
    FileName = 16,
    AllDataNames = 21,
    OnOrBeforeDate = 23,
    AtMostSize = 24,
    AtMostCount = 25,
};

// What a search command asks for. SearchMode is the kind (1 to 6, the field number of the
// net layouts) while the dialog is open; OK adds 10 for the first option button, 20 for the
// second, so 10 or less afterwards means the dialog was cancelled. For the text kinds (data
// name, ID, file name) the non-empty boxes are packed into the criteria from 0 on; the other
// kinds use criterion 0 only, as typed.
struct SearchRequest {
    int SearchMode = 0;
    std::array<QString, 5> SearchCriteria;

    int kind() const { return SearchMode % 10; }
    bool confirmed() const { return SearchMode > int(SearchOption::First); }
    bool secondOption() const { return SearchMode > int(SearchOption::Second); }
    // Only once confirmed.
    SearchMethod method() const { return SearchMethod(SearchMode); }
};

// The dialog caption of a kind, which the progress window also shows as the method:
// "データ名検索", "ＩＤ検索", "日付検索", "サイズ検索", "参照数検索", "ファイル名検索".
QString searchCaption(int kind);

} // namespace kestrin
