// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchDialog.h"

#include "program/Messages.h"
#include "program/NetTable.h"
#include "program/Program.h"
#include "text/Text.h"

namespace kestrin {

// Prepares the search dialog for one kind of search and turns what was typed into a finished
// request. load() reads the kind from the request's SearchMode, and onOk() later replaces that
// value with the kind plus the chosen option. The request belongs to the caller and is written
// only after the input has passed its checks.
SearchDialog::SearchDialog(Program& p, SearchRequest& request) : p_(p), request_(request) {}

void SearchDialog::load() {
    reopen();
    WaitCursor wait(p_.platform);
    kind = request_.SearchMode;
    caption = searchCaption(kind);
    frameShown = {};
    switch (kind) {
    case DataNameField:
        frameShown[1] = frameShown[4] = true;
        break;
    case IdField:
    case FileNameField:
        frameShown[1] = true;
        break;
    case DateField:
        frameShown[2] = frameShown[4] = true;
        optionCaption = {QStringLiteral("以後(&U)"), QStringLiteral("以前(&D)")};
        break;
    case SizeField:
    case CountField:
        frameShown[3] = frameShown[4] = true;
        optionCaption = {QStringLiteral("以上(&U)"), QStringLiteral("以下(&D)")};
        // The reference count shares the third frame with the size search and changes only its
        // caption and unit.
        if (kind == CountField) {
            frame3Caption = QStringLiteral("参照(&R)");
            label1 = QStringLiteral("回");
        }
        break;
    default:
        break;
    }
    // The range test relies on date, size and count having neighbouring numbers (3, 4 and 5).
    if (kind >= DateField && kind <= CountField) {
        frame4Top = 1080;
        frame4Left = 240;
        buttonsLeft = 1800;
        width = kNumberDesignWidth;
        height = kNumberDesignHeight;
    }
}

void SearchDialog::onOk() {
    // Each refusal returns before request_ is written and before end(), so the dialog is not
    // accepted.
    auto refuse = [this](const char16_t* text) { critical(p_.platform, QString::fromUtf16(text)); };
    std::array<QString, 5> criteria;
    switch (kind) {
    case DataNameField:
    case IdField:
    case FileNameField: {
        // Filled fields move to the front: "", "A", "", "B" becomes "A", "B". Testing criteria[0]
        // therefore tells whether anything was typed.
        size_t next = 0;
        for (const QString& t : text1)
            if (!t.isEmpty())
                criteria[next++] = t;
        if (criteria[0].isEmpty())
            return refuse(u"データがありません。");
        break;
    }
    case DateField: {
        // Positions count from 1: "96/03/31" gives month 03 at position 4 and day 31 at position
        // 7.
        const int64_t month = roundedValue(mid(text3, 4, 2), -1000, 1000);
        const int64_t day = roundedValue(mid(text3, 7, 2), -1000, 1000);
        if (text3.size() != 8 || month < 1 || month > 12 || day < 1 || day > 31)
            return refuse(u"データが不正です。例「96/03/31」");
        criteria[0] = text3;
        break;
    }
    case SizeField:
    case CountField:
        if (!(NumericValue(text2) > 0))
            return refuse(u"データが不正です。正整数を入力してください。");
        // The criterion is the text as typed; the number serves only for the check.
        criteria[0] = text2;
        break;
    default:
        return;
    }
    request_.SearchCriteria = criteria;
    // ID and file-name searches have no option buttons: always the first.
    const bool first = option == 0 || !frameShown[4];
    request_.SearchMode = kind + int(first ? SearchOption::First : SearchOption::Second);
    end(Ending::Accepted);
}

} // namespace kestrin
