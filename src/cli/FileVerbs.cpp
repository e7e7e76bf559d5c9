// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of a batch script that open, import, mark by hand, save, close and show windows.

#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "frame/StatusBar.h"
#include "import/LogImport.h"

namespace kestrin::cli {

namespace {

void expectWords(const QStringList& args, qsizetype min, qsizetype max, const char* synopsis) {
    if (args.size() < min || (max >= 0 && args.size() > max))
        throw BatchError{QStringLiteral("usage: ") + QString::fromUtf8(synopsis)};
}

void runOpen(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, -1, "open FILE...");
    const OpeningRequest opening(s.p);
    for (const QString& file : args) {
        if (s.stopped())
            return;
        OpenFiles(s.p, BatchSession::absolutePath(file));
    }
}

void runAnswer(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, -1, "answer yes|no|cancel...");
    std::vector<BatchSession::Reply> replies;
    for (const QString& w : args) {
        if (w == u"yes")
            replies.push_back(BatchSession::Reply::Yes);
        else if (w == u"no")
            replies.push_back(BatchSession::Reply::No);
        else if (w == u"cancel")
            replies.push_back(BatchSession::Reply::Cancel);
        else
            throw BatchError{u'"' + w + QStringLiteral("\" is no answer: yes, no or cancel")};
    }
    s.setReplies(std::move(replies));
}

void runKey(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, -1, "key TEXT...");
    std::vector<std::optional<QString>> keys;
    for (const QString& w : args)
        keys.push_back(w.isEmpty() ? std::nullopt : std::optional<QString>(w));
    s.setKeys(std::move(keys));
}

void runImport(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, -1, "import LOG...");
    QStringList logs;
    for (const QString& log : args)
        logs << BatchSession::absolutePath(log);
    ClearStatusHint(s.p);
    ImportLogs(s.p, logs);
}

void runToggle(BatchSession& s, const QStringList& args) {
    expectWords(args, 2, -1, "toggle WINDOW N...");
    const int form = s.window(args[0]);
    FormSlot& slot = s.p.forms[form];
    std::vector<int> entries;
    for (qsizetype i = 1; i < args.size(); ++i) {
        bool ok = false;
        const int n = args[i].toInt(&ok);
        if (!ok || n < 1 || n > slot.entryCount())
            throw BatchError{u'"' + args[i] + QStringLiteral("\" is no entry of ") + args[0] +
                             QStringLiteral(" (1 to ") + QString::number(slot.entryCount()) + u')'};
        entries.push_back(n);
    }
    // A double-click toggles the row under the pointer: the entry is brought to the top row
    // for it, and the window keeps the rows it showed.
    const int top = slot.topEntry;
    for (int n : entries) {
        slot.topEntry = n;
        CatalogueDoubleClicked(s.p, form, 0);
    }
    slot.topEntry = top;
    s.p.withForm(form, [&] { RedrawCatalogue(s.p); });
}

void runSave(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, 1, "save WINDOW");
    s.p.CurrentForm = s.window(args[0]);
    SaveCommand(s.p);
}

void runSaveAs(BatchSession& s, const QStringList& args) {
    expectWords(args, 2, 2, "save-as WINDOW PATH");
    const int form = s.window(args[0]);
    if (args[1].isEmpty())
        throw BatchError{QStringLiteral("save-as needs a path")};
    s.p.CurrentForm = form;
    s.chooseSavePath(BatchSession::absolutePath(args[1]));
    SaveAsCommand(s.p);
}

void runSaveAll(BatchSession& s, const QStringList& args) {
    expectWords(args, 0, 0, "save-all");
    if (s.itemEnabled("mnuFileSaveAll"))
        SaveAllCommand(s.p);
}

void runClose(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, 1, "close WINDOW");
    CloseWindow(s.p, s.window(args[0]));
}

void runCloseAll(BatchSession& s, const QStringList& args) {
    expectWords(args, 0, 0, "close-all");
    if (s.itemEnabled("mnuFileCloseAll"))
        CloseAllCommand(s.p);
}

void runShow(BatchSession& s, const QStringList& args) {
    expectWords(args, 0, 1, "show [WINDOW]");
    const std::vector<int> forms =
        args.isEmpty() ? s.openWindows() : std::vector<int>{s.window(args[0])};
    bool first = true;
    for (int form : forms) {
        if (!first)
            s.platform.print(QString());
        first = false;
        s.printWindow(form);
    }
}

const BatchVerbRegistration kFileVerbs{
    {"open", "open FILE...", "open data files as the open command does (patterns too)", runOpen},
    {"answer", "answer yes|no|cancel...",
     "answers for the coming questions, in turn, the last repeats (default no)", runAnswer},
    {"key", "key TEXT...",
     "answers for the coming input boxes, in turn, the last repeats; \"\" declines", runKey},
    {"import", "import LOG...", "データ追加＆更新: merge communication logs", runImport},
    {"toggle", "toggle WINDOW N...", "toggle the mark of entries N (from 1), as a double-click",
     runToggle},
    {"save", "save WINDOW", "上書き保存 (a new file: its suggested name here)", runSave},
    {"save-as", "save-as WINDOW PATH", "名前を付けて保存, over an existing file", runSaveAs},
    {"save-all", "save-all", "すべて保存", runSaveAll},
    {"close", "close WINDOW", "閉じる", runClose},
    {"close-all", "close-all", "すべて閉じる", runCloseAll},
    {"show", "show [WINDOW]", "print one window, or every open one in slot order", runShow},
};

} // namespace

} // namespace kestrin::cli
