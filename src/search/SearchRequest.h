#pragma once

#include <QString>

#include <array>

namespace kestrin {

// What a search command asks for. SearchMode is the kind (1 to 6, the field number of the
// net layouts) while the dialog is open; OK adds 10 for the first option button, 20 for the
// second, so 10 or less afterwards means the dialog was cancelled. For the text kinds (data
// name, ID, file name) the non-empty boxes are packed into the criteria from 0 on; the other
// kinds use criterion 0 only, as typed.
struct SearchRequest {
    int SearchMode = 0;
    std::array<QString, 5> SearchCriteria;

    int kind() const { return SearchMode % 10; }
    bool confirmed() const { return SearchMode > 10; }
};

// The dialog caption of a kind, which the progress window also shows as the method:
// "データ名検索", "ＩＤ検索", "日付検索", "サイズ検索", "参照数検索", "ファイル名検索".
QString searchCaption(int kind);

} // namespace kestrin
