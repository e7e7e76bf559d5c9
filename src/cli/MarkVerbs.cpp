// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of a batch script that change marks in bulk, write download lists and convert
// library listings.

#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"

#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"
#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace kestrin::cli {

namespace {

// The match is exact and case-sensitive. The number returned goes unchanged to the mark dialog's
// onFrom and onTo, so 0, 1 and 2 have to stay in step with what those take.
int markWord(const QString& w) {
    if (w == u"none")
        return 0;
    if (w == u"existing")
        return 1;
    if (w == u"new")
        return 2;
    throw BatchError{u'"' + w + QStringLiteral("\" is no mark: none, existing or new")};
}

// Resolves the word to an absolute path first, so the folder tested is the same one the caller
// gets back.
QString folderWord(const QString& w) {
    const QString folder = BatchSession::absolutePath(w);
    if (!QFileInfo(folder).isDir())
        throw BatchError{u'"' + w + QStringLiteral("\" is no folder")};
    return folder;
}

// Starts at 1 because args[0] is the output folder. With nothing after it the list is empty.
QStringList inputPaths(const QStringList& args) {
    QStringList paths;
    for (qsizetype i = 1; i < args.size(); ++i)
        paths << BatchSession::absolutePath(args[i]);
    return paths;
}

} // namespace

void verbMark(BatchSession& s, const QStringList& args) {
    const int from = markWord(args[0]);
    const int to = markWord(args[1]);
    if (from == to)
        throw BatchError{QStringLiteral("FROM and TO name the same mark")};
    // 0 stands for "no window named": the current window is then used and the dialog gets scope 0
    // instead of 1.
    int form = 0;
    if (args.size() == 3) {
        form = s.window(args[2]);
        if (!s.p.forms[form].isData())
            throw BatchError{args[2] + QStringLiteral(" is a result window: it has no marks of "
                                                      "its own")};
    }
    // Comes after the argument checks, so a malformed line throws even while the menu item is
    // disabled; a well-formed one just ends here.
    if (!s.itemEnabled("mnuOptMark"))
        return;
    const int current = form != 0 ? form : s.p.CurrentForm;
    s.p.withForm(current, [&] {
        MarkDialog d(s.p);
        d.load();
        d.onScope(form != 0 ? 1 : 0);
        d.onFrom(from);
        d.onTo(to);
        d.onOk();
    });
}

void verbDownlist(BatchSession& s, const QStringList& args) {
    const QString folder = BatchSession::absolutePath(args[0]);
    struct Choice {
        int net;
        QString name;
    };
    std::vector<Choice> choices;
    for (qsizetype i = 1; i < args.size(); ++i) {
        // Splits at the first '=', so "2=a=b" gives net 2 and the name "a=b". With no '=' (-1) or
        // a leading one (0), ok stays false and the word is refused.
        const qsizetype eq = args[i].indexOf(u'=');
        bool ok = false;
        const int net = eq > 0 ? args[i].left(eq).toInt(&ok) : 0;
        if (!ok || net < 1 || net > MacroDialog::kNets || args[i].mid(eq + 1).isEmpty())
            throw BatchError{u'"' + args[i] +
                             QStringLiteral("\" is no NET=NAME (NET 1 to 5, a file name)")};
        choices.push_back({net, args[i].mid(eq + 1)});
    }
    if (!s.itemEnabled("mnuOptMacro"))
        return;
    MacroDialog d(s.p);
    d.load();
    // Without any NET=NAME the checks stay as load() left them.
    if (!choices.empty()) {
        // Tests every choice before the first onCheck, so a refused net throws with no box changed
        // yet.
        for (const Choice& c : choices)
            if (!d.checkEnabled[size_t(c.net - 1)])
                throw BatchError{QStringLiteral("net ") + QString::number(c.net) +
                                 QStringLiteral(" has no new marks: its list cannot be chosen")};
        // Clears all boxes first, so that only the nets named in the script end up checked. Nets
        // count from 1 in the script and from 0 in the dialog.
        for (int i = 0; i < MacroDialog::kNets; ++i)
            d.onCheck(i, false);
        for (const Choice& c : choices) {
            d.onCheck(c.net - 1, true);
            d.onFileName(c.net - 1, c.name);
        }
    }
    d.onDir(folder);
    d.onOk();
}

void verbConvertYui(BatchSession& s, const QStringList& args) {
    // folderWord throws before the assignment, so a bad folder leaves outputFolder as it was. The
    // folder is set for this conversion and emptied after it.
    s.frame.outputFolder = folderWord(args[0]);
    ConvertYuiListings(s.p, inputPaths(args));
    s.frame.outputFolder.clear();
}

void verbConvertPack(BatchSession& s, const QStringList& args) {
    s.frame.outputFolder = folderWord(args[0]);
    ConvertPackFiles(s.p, inputPaths(args));
    s.frame.outputFolder.clear();
}

} // namespace kestrin::cli
