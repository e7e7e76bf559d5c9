// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentWalk.h"
#include "cli/CliPlatform.h"
#include "cli/Commands.h"
#include "cli/Utf8Writer.h"

#include "catalogue/ConvertedOpen.h"
#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "import/LogImport.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "text/Encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace kestrin::cli {

namespace {

const char kImportUsage[] =
    "usage: kestrin-cli import [--data FILE]... [--answer yes|no] [--pcvan-key KEY]\n"
    "                          [--new-dir DIR] [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp]\n"
    "                          LOG...\n"
    "\n"
    "Opens the data files (a path or a wildcard pattern each) in the order given, merges the\n"
    "communication logs into them in the order given, and saves every changed data file: an\n"
    "opened one over its own path, a new one under its suggested name in DIR (default: the\n"
    "current folder; a name already taken gets the smallest free number after its first \".\").\n"
    "Each \"追加しますか？\" question takes the next --answer (default no), each PC-VAN command\n"
    "box the next --pcvan-key (default: the proposed command when the next --answer is yes,\n"
    "none when it is no); the last answer given repeats. A data file saved in another encoding\n"
    "than Shift-JIS asks whether to open it converted and takes the next --answer too. The logs\n"
    "are read in the --encoding given; auto (the default) tells each log's from its bytes.\n"
    "Messages go to stdout, one a line; each file saved is said on stderr (\"saved PATH\"). The\n"
    "exit status is 0 when every data file opened, every log was read and every changed file\n"
    "was saved, 1 when one was not (nothing is saved when the import stopped half-way), 2 for\n"
    "a wrong option.\n";

void err(const QString& text) {
    const QByteArray b = toOutputUtf8(QStringLiteral("kestrin-cli import: ") + text + u'\n');
    writeError(std::string_view(b.constData(), size_t(b.size())));
}

int usage(const QString& text) {
    err(text);
    std::fputs(kImportUsage, stderr);
    return 2;
}

// Successive answers; the last one repeats, none gives the fallback.
template <typename T> class AnswerList {
public:
    void add(T v) { values_.push_back(std::move(v)); }
    bool empty() const { return values_.empty(); }
    T next(const T& fallback) {
        if (values_.empty())
            return fallback;
        const T& v = values_[std::min(next_, values_.size() - 1)];
        ++next_;
        return v;
    }

private:
    std::vector<T> values_;
    size_t next_ = 0;
};

// The batch front end has no library-information dialog: a data file that would need it is
// not opened.
class CliFrame : public Frame {
public:
    bool runDialog(DialogLogic& dialog) override {
        netSetAsked = netSetAsked || dynamic_cast<LibraryInfoDialog*>(&dialog);
        return false;
    }
    bool netSetAsked = false;
};

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Creates the new file of a slot in dir under a name nothing there has yet: the name itself,
// else the name cut after its first "." (a "." added when it has none) followed by the
// smallest free number. Gives the path, or the failure that names the file it tried.
Result<QString> createTarget(const QString& dir, const QString& name) {
    const QString folder = dir.endsWith(u'/') ? dir : dir + u'/';
    const qsizetype dot = name.indexOf(u'.');
    const QString stem = dot >= 0 ? name.left(dot + 1) : name + u'.';
    for (int n = 0;; ++n) {
        const QString candidate = n == 0 ? folder + name : folder + stem + QString::number(n);
        const Result<files::Creation> made = files::createExclusively(candidate);
        if (!made)
            return Result<QString>::failure(made.error(), made.file());
        if (*made == files::Creation::Created)
            return candidate;
    }
}

int usedDataSlots(const Program& p) {
    int n = 0;
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        n += p.forms[f].inUse() ? 1 : 0;
    return n;
}

} // namespace

int runImport(const QStringList& args) {
    QStringList dataFiles, logs;
    AnswerList<Answer> answers;
    AnswerList<QString> pcvanKeys;
    QString newDir = QDir::currentPath();
    TextEncoding encoding = TextEncoding::Auto;

    ArgumentWalk walk(args);
    while (walk.next()) {
        const QString& a = walk.word();
        QString value;
        if (a == u"--data") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--data needs a file"));
            dataFiles << value;
        } else if (a == u"--answer") {
            if (!walk.takeValue(value) || (value != u"yes" && value != u"no"))
                return usage(QStringLiteral("--answer takes yes or no"));
            answers.add(value == u"yes" ? Answer::Yes : Answer::No);
        } else if (a == u"--pcvan-key") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--pcvan-key needs a command"));
            pcvanKeys.add(value);
        } else if (a == u"--new-dir") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--new-dir needs a folder"));
            newDir = value;
        } else if (a == u"--encoding") {
            const std::optional<TextEncoding> e =
                walk.takeValue(value) ? encodingFromWord(value) : std::nullopt;
            if (!e)
                return usage(QStringLiteral("--encoding takes ") + QLatin1String(kEncodingWords));
            encoding = *e;
        } else if (a == u"--help" || a == u"-h") {
            std::fputs(kImportUsage, stdout);
            return 0;
        } else if (a == u"--") {
            logs << walk.rest();
            break;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("unknown option \"") + walk.given() + u'"');
        } else {
            logs << a;
        }
    }
    if (logs.isEmpty())
        return usage(QStringLiteral("no log given"));
    if (!QFileInfo(newDir).isDir())
        return usage(QStringLiteral("--new-dir \"") + newDir + QStringLiteral("\" is no folder"));
    newDir = absolute(newDir);

    int status = 0;
    CliPlatform platform;
    CliFrame frame;
    Program p(platform, &frame);
    platform.loadSettings(p);
    p.refuseSavesWithRecoveryCopy = true;

    // The data files, in order, into slots 1, 2, ...: a file that would need a question is
    // refused rather than opened on a guess.
    const OpeningRequest opening(p);
    for (const QString& data : dataFiles) {
        bool asked = false;
        platform.onQuestion = [&](const MessageBox& box) {
            // Whether to open a file of another encoding converted is the user's to say.
            if (isConvertedOpenQuestion(box))
                return answers.next(Answer::No);
            asked = true;
            return Answer::No;
        };
        frame.netSetAsked = false;
        const int before = usedDataSlots(p);
        OpenFiles(p, absolute(data));
        if (asked || frame.netSetAsked) {
            err(QStringLiteral("\"") + data +
                QStringLiteral("\": not opened, it needs an answer to a question "
                               "(its kind, an open copy, or its library information)"));
            status = 1;
        } else if (usedDataSlots(p) == before) {
            err(QStringLiteral("\"") + data + QStringLiteral("\": no data file opened"));
            status = 1;
        }
    }

    QStringList logPaths;
    for (const QString& log : logs) {
        const QFileInfo fi(log);
        if (!fi.isFile() || !fi.isReadable()) {
            err(QStringLiteral("\"") + log + QStringLiteral("\": cannot read the log"));
            status = 1;
            continue;
        }
        logPaths << fi.absoluteFilePath();
    }

    platform.onQuestion = [&](const MessageBox& box) {
        return box.buttons == Buttons::YesNo ? answers.next(Answer::No) : Answer::Cancel;
    };
    platform.onInput = [&](const QString&, const QString& proposed) -> std::optional<QString> {
        if (!pcvanKeys.empty())
            return pcvanKeys.next(QString());
        return answers.next(Answer::No) == Answer::Yes ? std::optional<QString>(proposed)
                                                       : std::nullopt;
    };
    if (const ImportCounters counts =
            logPaths.isEmpty() ? ImportCounters{} : ImportLogs(p, logPaths, encoding);
        counts.stopped) {
        // An import that stopped half-way is not saved: its catalogues would hold part of a log.
        err(counts.outOfMemory
                ? QStringLiteral("the import ran out of memory; nothing was saved")
                : QStringLiteral("the import stopped at its deletion file; nothing was saved"));
        return 1;
    }

    // The changed files that have a file of their own get their new texts written first and
    // are then synced and renamed one after another; the loop below reports each in its turn.
    SaveBatch batch(p);
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse() && p.forms[f].changed)
            batch.stage(f);
    batch.commit();

    // Save every changed data file; a new one under its suggested name, never over a file.
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        FormSlot& s = p.forms[f];
        if (!s.inUse() || !s.changed)
            continue;
        if (savesOverCutFile(s)) {
            err(QStringLiteral("\"") + s.path +
                QStringLiteral("\": not saved over itself: it holds more than ") +
                QString::number(FormTable::kMaxEntries) +
                QStringLiteral(" entries and only the first ") +
                QString::number(FormTable::kMaxEntries) + QStringLiteral(" were read"));
            status = 1;
            continue;
        }
        const bool created = s.path.startsWith(u'*');
        if (created) {
            const Result<QString> target = createTarget(newDir, files::safeFileName(s.path.mid(1)));
            if (!target) {
                err(u'"' + target.file() + QStringLiteral("\": ") + target.error());
                status = 1;
                continue;
            }
            s.path = *target;
        }
        p.CurrentForm = f;
        // The file just created has nothing to back up.
        const bool backup = p.settings.options.BackFile;
        if (created)
            p.settings.options.BackFile = false;
        const bool saved = batch.save();
        p.settings.options.BackFile = backup;
        if (saved) {
            err(QStringLiteral("saved ") + s.path);
        } else {
            if (created)
                QFile::remove(s.path);
            status = 1;
        }
    }
    // Every file is written and closed by now: the fifty files' entries are left unfreed.
    exitNow(p.failedWrites > 0 ? 1 : status);
}

} // namespace kestrin::cli
