// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchVerb.h"

#include <iterator>
#include <string_view>

namespace kestrin::cli {

namespace {

// Ties each verb name of a batch script to its help texts, word limits and handler. A script line
// goes by findBatchVerb to its row, by checkWords against the row's limits, and then to the row's
// handler with the same words. Handlers such as verbToggle and verbSaveAs index args without
// testing its size, so the limits here are their precondition and must change together with them.
// The table is constant with static storage, so the span and pointers handed out stay valid for
// the whole run.
constexpr BatchVerb kBatchVerbs[] = {
    {"open", "open FILE...", "open data files as the open command does (patterns too)", 1, -1,
     verbOpen},
    {"answer", "answer yes|no|cancel...",
     "answers for the coming questions, in turn, the last repeats (default no)", 1, -1, verbAnswer},
    {"key", "key TEXT...",
     "answers for the coming input boxes, in turn, the last repeats; \"\" declines", 1, -1,
     verbKey},
    {"import", "import LOG...", "データ追加＆更新: merge communication logs", 1, -1, verbImport},
    {"toggle", "toggle WINDOW N...", "toggle the mark of entries N (from 1), as a double-click", 2,
     -1, verbToggle},
    {"save", "save WINDOW", "上書き保存 (a new file: its suggested name here)", 1, 1, verbSave},
    {"save-as", "save-as WINDOW PATH", "名前を付けて保存, over an existing file", 2, 2, verbSaveAs},
    {"save-all", "save-all", "すべて保存", 0, 0, verbSaveAll},
    {"close", "close WINDOW", "閉じる", 1, 1, verbClose},
    {"close-all", "close-all", "すべて閉じる", 0, 0, verbCloseAll},
    {"show", "show [WINDOW]", "print one window, or every open one in slot order", 0, 1, verbShow},
    {"mark", "mark FROM TO [WINDOW]",
     "マーク変更: none|existing|new, in every data file or in WINDOW", 2, 3, verbMark},
    {"downlist", "downlist DIR [NET=NAME]...",
     "ダウンロードリスト作成 into DIR: nets 1-5 (default: every net with new marks)", 1, -1,
     verbDownlist},
    {"convert-yui", "convert-yui DIR LISTING...",
     "データ変更(ゆいNETの999) into DIR; library numbers from the keys", 2, -1, verbConvertYui},
    {"convert-pack", "convert-pack DIR FILE...", "データ変更(PACK13000) into DIR", 2, -1,
     verbConvertPack},
    {"set", "set KEY 0|1",
     "その他の設定: turn one option flag (by its store key, e.g. BackFile) on or off", 2, 2,
     verbSet},
    {"net", "net N NAME CAPTION DS DL IS IL YS YL SS SL NS NL FS FL",
     "使用ネット追加: net N (1 to 10), its column header, then start and length of "
     "data name, ID, date (Y), size, count (N), file name; \"\" as NAME frees it",
     15, 15, verbNet},
    {"print", "print WINDOW PDF-FILE", "印刷: one copy of the window into a PDF file", 2, 2,
     verbPrint},
    // The search reads its words itself: each field takes its own.
    {"search", "search FIELD ...",
     "name|id|file TEXT... [all], date from|to YY/MM/DD, size|count min|max N", 0, -1, verbSearch},
};

// Compares each pair of rows once at compile time. The string_view makes it a comparison of the
// characters; two const char* would compare addresses.
consteval bool everyNameOnce() {
    for (std::size_t i = 0; i < std::size(kBatchVerbs); ++i)
        for (std::size_t j = i + 1; j < std::size(kBatchVerbs); ++j)
            if (std::string_view(kBatchVerbs[i].name) == kBatchVerbs[j].name)
                return false;
    return true;
}
// findBatchVerb stops at the first match, so a second row of the same name could never be reached.
static_assert(everyNameOnce(), "a verb's name stands in the table once");

} // namespace

std::span<const BatchVerb> batchVerbs() {
    return kBatchVerbs;
}

// The match is exact and case-sensitive: "save" finds its row, "Save" gives nullptr. The caller
// gets a pointer into the table and must not free it.
const BatchVerb* findBatchVerb(QStringView name) {
    for (const BatchVerb& v : kBatchVerbs)
        if (name == QLatin1StringView(v.name))
            return &v;
    return nullptr;
}

void checkWords(const BatchVerb& verb, const QStringList& args) {
    // The sign of maxWords is tested first, since with -1 as a plain limit every line would be too
    // long. For toggle (2, -1) one word throws and five pass; for show (0, 1) two words throw.
    if (args.size() < verb.minWords || (verb.maxWords >= 0 && args.size() > verb.maxWords))
        throw BatchError{QStringLiteral("usage: ") + QString::fromUtf8(verb.synopsis)};
}

} // namespace kestrin::cli
