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

void expectWords(const QStringList& args, qsizetype min, qsizetype max, const char* synopsis) {
    if (args.size() < min || (max >= 0 && args.size() > max))
        throw BatchError{QStringLiteral("usage: ") + QString::fromUtf8(synopsis)};
}

int markWord(const QString& w) {
    if (w == u"none")
        return 0;
    if (w == u"existing")
        return 1;
    if (w == u"new")
        return 2;
    throw BatchError{u'"' + w + QStringLiteral("\" is no mark: none, existing or new")};
}

QString folderWord(const QString& w) {
    const QString folder = BatchSession::absolutePath(w);
    if (!QFileInfo(folder).isDir())
        throw BatchError{u'"' + w + QStringLiteral("\" is no folder")};
    return folder;
}

void runMark(BatchSession& s, const QStringList& args) {
    expectWords(args, 2, 3, "mark FROM TO [WINDOW]");
    const int from = markWord(args[0]);
    const int to = markWord(args[1]);
    if (from == to)
        throw BatchError{QStringLiteral("FROM and TO name the same mark")};
    int form = 0;
    if (args.size() == 3) {
        form = s.window(args[2]);
        if (!s.p.forms[form].isData())
            throw BatchError{args[2] + QStringLiteral(" is a result window: it has no marks of "
                                                      "its own")};
    }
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

void runDownlist(BatchSession& s, const QStringList& args) {
    expectWords(args, 1, -1, "downlist DIR [NET=NAME]...");
    const QString folder = BatchSession::absolutePath(args[0]);
    struct Choice {
        int net;
        QString name;
    };
    std::vector<Choice> choices;
    for (qsizetype i = 1; i < args.size(); ++i) {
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
    if (!choices.empty()) {
        for (const Choice& c : choices)
            if (!d.checkEnabled[size_t(c.net - 1)])
                throw BatchError{QStringLiteral("net ") + QString::number(c.net) +
                                 QStringLiteral(" has no new marks: its list cannot be chosen")};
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

QStringList inputPaths(const QStringList& args) {
    QStringList paths;
    for (qsizetype i = 1; i < args.size(); ++i)
        paths << BatchSession::absolutePath(args[i]);
    return paths;
}

void runConvertYui(BatchSession& s, const QStringList& args) {
    expectWords(args, 2, -1, "convert-yui DIR LISTING...");
    s.frame.outputFolder = folderWord(args[0]);
    ConvertYuiListings(s.p, inputPaths(args));
    s.frame.outputFolder.clear();
}

void runConvertPack(BatchSession& s, const QStringList& args) {
    expectWords(args, 2, -1, "convert-pack DIR FILE...");
    s.frame.outputFolder = folderWord(args[0]);
    ConvertPackFiles(s.p, inputPaths(args));
    s.frame.outputFolder.clear();
}

} // namespace

const BatchVerbRegistration kMarkVerbs{
    {"mark", "mark FROM TO [WINDOW]",
     "マーク変更: none|existing|new, in every data file or in WINDOW", runMark},
    {"downlist", "downlist DIR [NET=NAME]...",
     "ダウンロードリスト作成 into DIR: nets 1-5 (default: every net with new marks)", runDownlist},
    {"convert-yui", "convert-yui DIR LISTING...",
     "データ変更(ゆいNETの999) into DIR; library numbers from the keys", runConvertYui},
    {"convert-pack", "convert-pack DIR FILE...", "データ変更(PACK13000) into DIR", runConvertPack},
};

} // namespace kestrin::cli
