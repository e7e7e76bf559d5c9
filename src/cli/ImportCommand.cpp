// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArchiveRoad.h"
#include "cli/ArgumentWalk.h"
#include "cli/CliPlatform.h"
#include "cli/Commands.h"
#include "cli/Utf8Writer.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/ConvertedOpen.h"
#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "import/LogImport.h"
#include "import/Merge.h"
#include "platform/Files.h"
#include "platform/OrderedPool.h"
#include "program/Program.h"
#include "text/Encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace kestrin::cli {

namespace {

const char kImportUsage[] =
    "usage: kestrin-cli import [--data FILE]... [--data-dir DIR] [--answer yes|no]\n"
    "                          [--pcvan-key KEY] [--new-dir DIR]\n"
    "                          [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp] LOG...\n"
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
    "a wrong option.\n"
    "\n"
    "--data takes folders too (every *.dat file under it, as show walks it), 50 data files at\n"
    "most. --data-dir DIR imports into the archive under DIR: its catalogues are known by\n"
    "their header (net and Command, a later line replacing an earlier one), and the one of a\n"
    "library the logs reach is opened when they reach it; a library with none is asked about\n"
    "as always and a new file goes to --new-dir (default: DIR). At most 50 are open at once:\n"
    "when the import needs room, the catalogue opened first is saved and closed. Two\n"
    "catalogues of the same library: both are named, the first in name order is taken.\n";

// Progress such as "saved ..." goes this way too, which keeps it apart from the message box texts
// the platform prints.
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
        // The index is held at the last element while next_ goes on counting: after yes and no are
        // added, the calls give yes, no, no and so on. The subtraction cannot wrap, since an empty
        // list has already returned the fallback.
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
    // The cut is at the first dot, not the last: "a.b.dat" is tried as "a.b.dat", then "a.1",
    // "a.2"; "log" is tried as "log", then "log.1".
    const qsizetype dot = name.indexOf(u'.');
    const QString stem = dot >= 0 ? name.left(dot + 1) : name + u'.';
    for (int n = 0;; ++n) {
        const QString candidate = n == 0 ? folder + name : folder + stem + QString::number(n);
        // Testing for the name and creating the file are one step, so another program cannot take
        // the name in between. A result other than Created moves on to the next number, while an
        // error ends the search.
        const Result<files::Creation> made = files::createExclusively(candidate);
        if (!made)
            return Result<QString>::failure(made.error(), made.file());
        if (*made == files::Creation::Created)
            return candidate;
    }
}

int usedDataSlots(const Program& p) {
    int n = 0;
    // Data slots are numbered from 1 up to and including kMaxData.
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        n += p.forms[f].inUse() ? 1 : 0;
    return n;
}

// A catalogue of the archive by its header.
struct ShelfEntry {
    int net = 0;
    QString command;
    QString path;
};

// The catalogues under dir, read as LoadDataFile reads them (a file saved
// in another encoding by its converted header). Saved results and catalogues without a net
// or a Command name no library and are passed over; of two of one library the first is kept.
std::vector<ShelfEntry> indexArchive(const QString& dir, const NetTable& nets, int& status) {
    struct Header {
        int net = 0;
        bool result = false;
        QString command;
        QString error;
    };
    // A header is read in a moment: the files go to the workers in runs, so that handing them
    // round does not cost more than reading them.
    constexpr int kRun = 64;
    const QStringList paths = archiveFiles({dir});
    const int runs = int((paths.size() + kRun - 1) / kRun);
    std::vector<ArchiveRoom> rooms(size_t(std::max(1, std::min(coreCount(), 8))));
    std::vector<ShelfEntry> shelf;
    OrderedPool<std::vector<Header>>::run(
        runs, int(rooms.size()),
        [&](int run, std::vector<Header>& headers, int worker) {
            ArchiveRoom& room = rooms[size_t(worker)];
            headers.clear();
            for (qsizetype i = qsizetype(run) * kRun;
                 i < std::min<qsizetype>(paths.size(), qsizetype(run + 1) * kRun); ++i) {
                Header& h = headers.emplace_back();
                if (const Result<> read = files::readInto(paths[i], room.bytes); !read) {
                    h.error = read.message();
                    continue;
                }
                const TextEncoding encoding = recogniseEncoding(
                    std::string_view(room.bytes.constData(), size_t(room.bytes.size())));
                if (encoding != TextEncoding::Cp932)
                    room.bytes = toCp932(std::move(room.bytes), encoding).bytes;
                room.catalogue.readHeader(
                    std::string_view(room.bytes.constData(), size_t(room.bytes.size())), nets);
                h.net = room.catalogue.net;
                h.result = room.catalogue.result;
                h.command = room.catalogue.Command;
            }
        },
        [&](int run, std::vector<Header>& headers) {
            for (size_t k = 0; k < headers.size(); ++k) {
                Header& h = headers[k];
                const QString& path = paths[qsizetype(run) * kRun + qsizetype(k)];
                if (!h.error.isEmpty()) {
                    err(h.error.replace(u'\n', QStringLiteral(": ")));
                    status = 1;
                    continue;
                }
                if (h.result || h.net == 0 || h.command.isEmpty())
                    continue;
                bool twice = false;
                for (const ShelfEntry& e : shelf) {
                    if (e.net == h.net && libraryKeyMatches(h.net, e.command, h.command)) {
                        err(u'"' + path + QStringLiteral("\" and \"") + e.path +
                            QStringLiteral("\" are catalogues of the same library (") +
                            nets.name(h.net) + u' ' + h.command + QStringLiteral("): \"") + e.path +
                            QStringLiteral("\", the first in name order, is taken"));
                        twice = true;
                        break;
                    }
                }
                if (!twice)
                    shelf.push_back({h.net, h.command, path});
            }
            return true;
        });
    return shelf;
}

// The options of one import as its command line gives them.
struct ImportOptions {
    QStringList dataFiles, logs;
    AnswerList<Answer> answers;
    AnswerList<QString> pcvanKeys;
    QString newDir;
    QString dataDir;
    TextEncoding encoding = TextEncoding::Auto;
};

// Reads the command line into o; gives the exit status when the command ends here.
std::optional<int> parseOptions(const QStringList& args, ImportOptions& o) {
    ArgumentWalk walk(args);
    while (walk.next()) {
        const QString& a = walk.word();
        QString value;
        if (a == u"--data") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--data needs a file"));
            o.dataFiles << value;
        } else if (a == u"--data-dir") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--data-dir needs a folder"));
            o.dataDir = value;
        } else if (a == u"--answer") {
            if (!walk.takeValue(value) || (value != u"yes" && value != u"no"))
                return usage(QStringLiteral("--answer takes yes or no"));
            o.answers.add(value == u"yes" ? Answer::Yes : Answer::No);
        } else if (a == u"--pcvan-key") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--pcvan-key needs a command"));
            o.pcvanKeys.add(value);
        } else if (a == u"--new-dir") {
            if (!walk.takeValue(value))
                return usage(QStringLiteral("--new-dir needs a folder"));
            o.newDir = value;
        } else if (a == u"--encoding") {
            const std::optional<TextEncoding> e =
                walk.takeValue(value) ? encodingFromWord(value) : std::nullopt;
            if (!e)
                return usage(QStringLiteral("--encoding takes ") + QLatin1String(kEncodingWords));
            o.encoding = *e;
        } else if (a == u"--help" || a == u"-h") {
            std::fputs(kImportUsage, stdout);
            return 0;
        } else if (a == u"--") {
            o.logs << walk.rest();
            break;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("unknown option \"") + walk.given() + u'"');
        } else {
            o.logs << a;
        }
    }
    return std::nullopt;
}

// Checks the logs and folders given and settles --new-dir; gives the exit status when wrong.
std::optional<int> checkArguments(ImportOptions& o) {
    if (o.logs.isEmpty())
        return usage(QStringLiteral("no log given"));
    if (!o.dataDir.isEmpty() && !QFileInfo(o.dataDir).isDir())
        return usage(QStringLiteral("--data-dir \"") + o.dataDir +
                     QStringLiteral("\" is no folder"));
    if (o.newDir.isEmpty())
        o.newDir = o.dataDir.isEmpty() ? QDir::currentPath() : o.dataDir;
    if (!QFileInfo(o.newDir).isDir())
        return usage(QStringLiteral("--new-dir \"") + o.newDir + QStringLiteral("\" is no folder"));
    o.newDir = absolute(o.newDir);
    return std::nullopt;
}

// The program one import runs in and what its steps share.
struct ImportRun {
    explicit ImportRun(ImportOptions& options) : o(options), p(platform, &frame) {
        platform.loadSettings(p);
        p.refuseSavesWithRecoveryCopy = true;
    }
    ImportOptions& o;
    int status = 0;
    CliPlatform platform;
    CliFrame frame;
    Program p;
    // The archive under --data-dir: its catalogues and when each slot was opened.
    std::vector<ShelfEntry> shelved;
    std::array<uint64_t, FormTable::kMaxData + 1> openedAt{};
    uint64_t clock = 0;
    ImportShelf shelf;
};

// Opens one data file; a file that would need a question is refused rather than opened on
// a guess. Gives the slot it went into, 0 when it did not open.
int openData(ImportRun& r, const QString& data) {
    Program& p = r.p;
    bool asked = false;
    auto answering = r.platform.onQuestion;
    r.platform.onQuestion = [&](const MessageBox& box) {
        // Whether to open a file of another encoding converted is the user's to say.
        if (isConvertedOpenQuestion(box))
            return r.o.answers.next(Answer::No);
        asked = true;
        return Answer::No;
    };
    r.frame.netSetAsked = false;
    const int before = usedDataSlots(p);
    p.CurrentForm = 0;
    OpenFiles(p, absolute(data));
    r.platform.onQuestion = answering;
    if (asked || r.frame.netSetAsked) {
        err(QStringLiteral("\"") + data +
            QStringLiteral("\": not opened, it needs an answer to a question "
                           "(its kind, an open copy, or its library information)"));
        r.status = 1;
        return 0;
    }
    if (usedDataSlots(p) == before) {
        err(QStringLiteral("\"") + data + QStringLiteral("\": no data file opened"));
        r.status = 1;
        return 0;
    }
    return p.CurrentForm;
}

// Opens the data files given, in order, into slots 1, 2, ...
void openDataFiles(ImportRun& r) {
    // A folder given as --data stands for the catalogues under it.
    QStringList dataRequests;
    for (const QString& data : r.o.dataFiles) {
        if (QFileInfo(data).isDir())
            dataRequests << archiveFiles({data});
        else
            dataRequests << data;
    }
    for (const QString& data : dataRequests)
        openData(r, data);
}

// The absolute paths of the logs that can be read; each other one is said.
QStringList readableLogs(ImportRun& r) {
    QStringList logPaths;
    for (const QString& log : r.o.logs) {
        const QFileInfo fi(log);
        if (!fi.isFile() || !fi.isReadable()) {
            err(QStringLiteral("\"") + log + QStringLiteral("\": cannot read the log"));
            r.status = 1;
            continue;
        }
        logPaths << fi.absoluteFilePath();
    }
    return logPaths;
}

// Answers the import's questions and PC-VAN command boxes from --answer and --pcvan-key.
void answerFromOptions(ImportRun& r) {
    r.platform.onQuestion = [&r](const MessageBox& box) {
        return box.buttons == Buttons::YesNo ? r.o.answers.next(Answer::No) : Answer::Cancel;
    };
    r.platform.onInput = [&r](const QString&, const QString& proposed) -> std::optional<QString> {
        if (!r.o.pcvanKeys.empty())
            return r.o.pcvanKeys.next(QString());
        return r.o.answers.next(Answer::No) == Answer::Yes ? std::optional<QString>(proposed)
                                                           : std::nullopt;
    };
}

// Saves a changed data slot; a new one under its suggested name, never over a file.
bool saveSlot(ImportRun& r, int f, SaveBatch& batch) {
    Program& p = r.p;
    FormSlot& s = p.forms[f];
    if (savesOverCutFile(s)) {
        err(QStringLiteral("\"") + s.path +
            QStringLiteral("\": not saved over itself: it holds more than ") +
            QString::number(FormTable::kMaxEntries) +
            QStringLiteral(" entries and only the first ") +
            QString::number(FormTable::kMaxEntries) + QStringLiteral(" were read"));
        r.status = 1;
        return false;
    }
    const bool created = s.path.startsWith(u'*');
    if (created) {
        const Result<QString> target = createTarget(r.o.newDir, files::safeFileName(s.path.mid(1)));
        if (!target) {
            err(u'"' + target.file() + QStringLiteral("\": ") + target.error());
            r.status = 1;
            return false;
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
        r.status = 1;
    }
    return saved;
}

// Saves and closes the slot opened first to make room; false when none could go.
bool makeRoom(ImportRun& r) {
    Program& p = r.p;
    int oldest = 0;
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse() && f != p.CurrentForm &&
            (oldest == 0 || r.openedAt[size_t(f)] < r.openedAt[size_t(oldest)]))
            oldest = f;
    if (oldest == 0)
        return false;
    const int current = p.CurrentForm;
    FormSlot& s = p.forms[oldest];
    const bool created = s.path.startsWith(u'*');
    // While the import runs, its change markers stand in the caption: "**" a new
    // slot, "*" a changed one. They are settled here as the import's end settles them.
    if (s.caption.startsWith(QStringLiteral("**"))) {
        s.caption.remove(0, 2);
        ++p.forms.OpenDataCount;
        s.changed = true;
    } else if (s.caption.startsWith(u'*')) {
        s.caption.remove(0, 1);
        s.changed = true;
    }
    if (s.changed) {
        SaveBatch batch(p);
        batch.stage(oldest);
        batch.commit();
        if (!saveSlot(r, oldest, batch)) {
            p.CurrentForm = current;
            return false;
        }
    }
    // A new catalogue saved now is found on the shelf when a later log reaches it.
    if (created)
        r.shelved.push_back({s.net, s.Command, s.path});
    r.openedAt[size_t(oldest)] = 0;
    const bool closed = CloseWindow(p, oldest);
    p.CurrentForm = current;
    return closed;
}

// Opens the catalogue of a library a log reaches; gives its slot, 0 when it has none.
int openShelved(ImportRun& r, int net, const QString& key) {
    Program& p = r.p;
    for (const ShelfEntry& e : r.shelved) {
        if (e.net != net || !libraryKeyMatches(net, e.command, key))
            continue;
        const int current = p.CurrentForm;
        if (p.forms.freeDataSlot() == 0 && !r.shelf.makeRoom())
            return 0;
        const int form = openData(r, e.path);
        if (form == 0) {
            p.CurrentForm = current;
            return 0;
        }
        r.openedAt[size_t(form)] = ++r.clock;
        return form;
    }
    return 0;
}

// Indexes the archive under --data-dir: a library's catalogue is opened when a log reaches
// it; when the import needs room, the slot opened first is saved and closed.
void indexDataDir(ImportRun& r) {
    if (r.o.dataDir.isEmpty())
        return;
    r.shelved = indexArchive(absolute(r.o.dataDir), r.p.nets, r.status);
    r.shelf.makeRoom = [&r]() { return makeRoom(r); };
    r.shelf.open = [&r](int net, const QString& key) { return openShelved(r, net, key); };
}

// Merges the logs; false, with the reason said, when the import stopped half-way.
bool importLogs(ImportRun& r, const QStringList& logPaths) {
    if (const ImportCounters counts = logPaths.isEmpty()
                                          ? ImportCounters{}
                                          : ImportLogs(r.p, logPaths, r.o.encoding, r.shelf);
        counts.stopped) {
        // An import that stopped half-way is not saved: its catalogues would hold part of a log.
        err(counts.outOfMemory
                ? QStringLiteral("the import ran out of memory; nothing was saved")
                : QStringLiteral("the import stopped at its deletion file; nothing was saved"));
        return false;
    }
    return true;
}

// Saves every changed data slot.
void saveChanged(ImportRun& r) {
    Program& p = r.p;
    // The changed files that have a file of their own get their new texts written first and
    // are then synced and renamed one after another; the loop below reports each in its turn.
    SaveBatch batch(p);
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse() && p.forms[f].changed)
            batch.stage(f);
    batch.commit();
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse() && p.forms[f].changed)
            saveSlot(r, f, batch);
}

} // namespace

int runImport(const QStringList& args) {
    ImportOptions o;
    if (const std::optional<int> stop = parseOptions(args, o))
        return *stop;
    if (const std::optional<int> stop = checkArguments(o))
        return *stop;

    ImportRun r(o);
    // The data files, in order, into slots 1, 2, ...: a file that would need a question is
    // refused rather than opened on a guess.
    const OpeningRequest opening(r.p);
    openDataFiles(r);
    const QStringList logPaths = readableLogs(r);
    answerFromOptions(r);
    indexDataDir(r);
    if (!importLogs(r, logPaths))
        return 1;
    saveChanged(r);
    // Every file is written and closed by now: the fifty files' entries are left unfreed.
    exitNow(r.p.failedWrites > 0 ? 1 : r.status);
}

} // namespace kestrin::cli
