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

// Turns the words of a script line into what the core's commands take, such as absolute paths,
// slot numbers and replies, and then calls the command. Bad words are refused with a BatchError
// before the command runs. Commands that take no window act on CurrentForm, so the save verbs set
// it first. What a user would answer in a dialog is put into the session beforehand, by the verbs
// for answers and keys or by chooseSavePath. Opening several files ends early once the session has
// stopped.
void verbOpen(BatchSession& s, const QStringList& args) {
    const OpeningRequest opening(s.p);
    for (const QString& file : args) {
        if (s.stopped())
            return;
        OpenFiles(s.p, BatchSession::absolutePath(file));
    }
}

void verbAnswer(BatchSession& s, const QStringList& args) {
    // Collected apart and handed over as a whole: "answer yes maybe" throws at the second word and
    // leaves the session's earlier replies in place.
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

void verbKey(BatchSession& s, const QStringList& args) {
    std::vector<std::optional<QString>> keys;
    for (const QString& w : args)
        keys.push_back(w.isEmpty() ? std::nullopt : std::optional<QString>(w));
    s.setKeys(std::move(keys));
}

void verbImport(BatchSession& s, const QStringList& args) {
    QStringList logs;
    for (const QString& log : args)
        logs << BatchSession::absolutePath(log);
    ClearStatusHint(s.p);
    // All logs go into one import, in the order given, not into one import per log.
    ImportLogs(s.p, logs);
}

void verbToggle(BatchSession& s, const QStringList& args) {
    const int form = s.window(args[0]);
    FormSlot& slot = s.p.forms[form];
    // Every number is checked before the first toggle, so with 50 entries "toggle WINDOW 2 99"
    // changes nothing. Duplicates are kept: an entry named twice is double-clicked twice.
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
        // Row 0 is the top row, so with topEntry at 7 the click lands on entry 7.
        slot.topEntry = n;
        CatalogueDoubleClicked(s.p, form, 0);
    }
    slot.topEntry = top;
    // Drawn again after the old top row is back, since the clicks ran with other rows on top.
    s.p.withForm(form, [&] { RedrawCatalogue(s.p); });
}

void verbSave(BatchSession& s, const QStringList& args) {
    s.p.CurrentForm = s.window(args[0]);
    SaveCommand(s.p);
}

void verbSaveAs(BatchSession& s, const QStringList& args) {
    const int form = s.window(args[0]);
    if (args[1].isEmpty())
        throw BatchError{QStringLiteral("save-as needs a path")};
    // Set only after both words have passed, so a refused line leaves the current window as it
    // was.
    s.p.CurrentForm = form;
    // Must come before SaveAsCommand, which is given no path of its own.
    s.chooseSavePath(BatchSession::absolutePath(args[1]));
    SaveAsCommand(s.p);
}

void verbSaveAll(BatchSession& s, const QStringList& args) {
    // With the menu item disabled the verb does nothing, and the script goes on without an error.
    if (s.itemEnabled("mnuFileSaveAll"))
        SaveAllCommand(s.p);
}

void verbClose(BatchSession& s, const QStringList& args) {
    CloseWindow(s.p, s.window(args[0]));
}

void verbCloseAll(BatchSession& s, const QStringList& args) {
    if (s.itemEnabled("mnuFileCloseAll"))
        CloseAllCommand(s.p);
}

void verbShow(BatchSession& s, const QStringList& args) {
    const std::vector<int> forms =
        args.isEmpty() ? s.openWindows() : std::vector<int>{s.window(args[0])};
    bool first = true;
    for (int form : forms) {
        // A blank line goes between two windows, not before the first or after the last; with no
        // window open nothing is printed.
        if (!first)
            s.platform.print(QString());
        first = false;
        s.printWindow(form);
    }
}

} // namespace kestrin::cli
