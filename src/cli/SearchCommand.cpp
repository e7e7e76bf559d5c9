// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArchiveRoad.h"
#include "cli/BatchSession.h"
#include "cli/Commands.h"
#include "cli/SearchInput.h"
#include "cli/StructuredOutput.h"
#include "cli/Utf8Writer.h"

#include "catalogue/Opening.h"
#include "platform/Files.h"
#include "platform/OrderedPool.h"
#include "program/NetTable.h"
#include "program/Program.h"
#include "search/ArchiveCriteria.h"
#include "search/SearchDialog.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <unordered_set>
#include <vector>

namespace kestrin::cli {

namespace {

const char kSearchUsage[] =
    "usage: kestrin-cli search CRITERION... [--all] [--format text|tsv|json] [--fields LIST] "
    "[--jobs N] FILE|FOLDER...\n"
    "  --name TEXT        data name, any of them (with --all: every one)\n"
    "  --id TEXT          registrant ID, any of them\n"
    "  --file TEXT        file name, any of them\n"
    "  --date-from YY/MM/DD\n"
    "                     registered on that day or after it\n"
    "  --date-to YY/MM/DD\n"
    "                     registered on that day or before it\n"
    "  --size-min N       a size of N or more, as the listing gives it\n"
    "  --size-max N       a size of N or less\n"
    "  --count-min N      downloaded N times or more\n"
    "  --count-max N      downloaded N times or fewer\n"
    "  --format text|tsv|json\n"
    "                     the result windows as text (the default), or every hit as TSV or\n"
    "                     JSON, as \"show --format\" writes that entry of its catalogue\n"
    "  --fields LIST      with tsv or json: the fields to write, by name, separated by\n"
    "                     commas, in that order (show's help lists them; all by default)\n"
    "  --jobs N           with tsv or json: read the files on N threads (one per core, eight\n"
    "                     at most, by default); the output is the same\n"
    "\n"
    "Opens the data files (a path or a wildcard pattern each, or a FOLDER: every *.dat file\n"
    "under it, any letter case, its own files in name order, then its subfolders in name\n"
    "order; every question while they open is answered No) and searches them as the search\n"
    "commands do.\n"
    "\n"
    "As text: one kind of criterion per call (text criteria may be repeated, five at most).\n"
    "stdout gets every message the run shows, then each result window as \"batch\" shows a\n"
    "window: caption, three header lines, the entries behind the mark column. No hits:\n"
    "nothing on stdout. More than 50 files are searched 50 at a time, the windows of each\n"
    "turn printed in turn; a result window holds at most 10 000 entries, which stderr says\n"
    "once.\n"
    "\n"
    "With --format tsv or json, any number of files are read one at a time, in constant\n"
    "memory, and every hit is written in file order: its catalogue's path, caption and net,\n"
    "its row there and its fields, as \"show\" writes it (the JSON windows are the\n"
    "catalogues with hits). Criteria of different kinds must all match (--date-from\n"
    "96/01/01 --date-to 96/12/31 --size-min 500000 --name X); criteria of one kind keep their\n"
    "rule (--name: any of them, with --all every one). The run's messages go to stderr.\n"
    "\n"
    "A criterion the search dialog refuses prints its message on stderr and exits 2. A FILE\n"
    "that cannot be opened is said among the messages and the others are still searched;\n"
    "the exit status is then 1.\n";

// Returns the exit status, so that a caller can refuse an argument with a single return. Both
// texts go to stderr and leave stdout empty for a reading program.
int usage(const QString& text) {
    const QByteArray b = toOutputUtf8(QStringLiteral("kestrin-cli search: ") + text + u'\n');
    writeError(std::string_view(b.constData(), size_t(b.size())));
    std::fputs(kSearchUsage, stderr);
    return 2;
}

// The kind and second values are copied into the SearchInput. When text is set, the value joins
// the list of texts and the option may be repeated; otherwise it is the single value.
struct Option {
    const char* name;
    int kind;
    bool second;
    bool text;
};

const Option kOptions[] = {
    {"--name", DataNameField, false, true},   {"--id", IdField, false, true},
    {"--file", FileNameField, false, true},   {"--date-from", DateField, false, false},
    {"--date-to", DateField, true, false},    {"--size-min", SizeField, false, false},
    {"--size-max", SizeField, true, false},   {"--count-min", CountField, false, false},
    {"--count-max", CountField, true, false},
};

void write(const QByteArray& bytes) {
    standardOutput().writeBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Reads the criteria, --all and the files as given, handing each criterion to take in
// its turn; -1 when all of them read, else the exit status.
int readCriteria(const QStringList& args, bool helpInside, bool& all, QStringList& files,
                 const std::function<int(const Option&, const QString&, const QString&)>& take) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (helpInside && (a == u"--help" || a == u"-h")) {
            std::fputs(kSearchUsage, stdout);
            return 0;
        }
        if (a == u"--") {
            files << args.mid(i + 1);
            break;
        }
        if (a == u"--all") {
            all = true;
            continue;
        }
        if (!a.startsWith(QStringLiteral("--"))) {
            files << a;
            continue;
        }
        QString value;
        bool inlineValue = false;
        if (a.contains(u'=')) {
            value = a.mid(a.indexOf(u'=') + 1);
            a = a.left(a.indexOf(u'='));
            inlineValue = true;
        }
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (a == QLatin1StringView(o.name))
                option = &o;
        if (!option)
            return usage(QStringLiteral("unknown option \"") + args[i] + u'"');
        if (!inlineValue) {
            if (i + 1 >= args.size())
                return usage(a + QStringLiteral(" needs a value"));
            value = args[++i];
        }
        if (const int status = take(*option, a, value); status >= 0)
            return status;
    }
    return -1;
}

// Reads the criteria of every kind a TSV or JSON search takes, and its files.
int readArchiveInputs(const QStringList& args, std::vector<SearchInput>& inputs,
                      QStringList& files) {
    bool all = false;
    const int status = readCriteria(
        args, false, all, files, [&](const Option& option, const QString& a, const QString& value) {
            SearchInput* in = nullptr;
            for (SearchInput& known : inputs)
                if (known.kind == option.kind && (option.text || known.second == option.second))
                    in = &known;
            if (!in) {
                inputs.emplace_back();
                in = &inputs.back();
                in->kind = option.kind;
                in->second = option.second;
            }
            if (option.text) {
                if (in->texts.size() == 5)
                    return usage(QStringLiteral("five text criteria of a kind at most"));
                in->texts << value;
            } else {
                if (!in->value.isNull())
                    return usage(a + QStringLiteral(" given twice"));
                in->value = value;
            }
            return -1;
        });
    if (status >= 0)
        return status;
    if (inputs.empty())
        return usage(QStringLiteral("no criterion given"));
    SearchInput* names = nullptr;
    for (SearchInput& in : inputs)
        if (in.kind == DataNameField)
            names = &in;
    if (all && !names)
        return usage(QStringLiteral("--all goes with --name only"));
    if (names)
        names->second = all;
    if (files.isEmpty())
        return usage(QStringLiteral("no data file given"));
    return -1;
}

// Checks each criterion by the dialog's own rules, before anything is read.
bool confirmSearches(Program& p, const std::vector<SearchInput>& inputs,
                     std::vector<SearchRequest>& searches) {
    for (const SearchInput& in : inputs) {
        SearchRequest request;
        request.SearchMode = in.kind;
        SearchDialog dialog(p, request);
        dialog.load();
        in.enter(dialog);
        if (!request.confirmed())
            return false;
        searches.push_back(request);
    }
    return true;
}

// Where each run of files starts, and the end. Searching one file is quick, and handing each
// round to the workers on its own costs more than it saves. A run holds at most eight files
// and about half a megabyte of them, so that what a run writes (every entry, for a wide
// search) stays small.
std::vector<qsizetype> fileRuns(const QStringList& paths) {
    std::vector<qsizetype> runStart{0};
    qint64 bytes = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const qsizetype n = i - runStart.back();
        if (n > 0 && (n >= 8 || bytes >= (1 << 19))) {
            runStart.push_back(i);
            bytes = 0;
        }
        bytes += std::max<qint64>(0, QFileInfo(paths[i]).size());
    }
    runStart.push_back(paths.size());
    return runStart;
}

// What a TSV or JSON search keeps between the files it writes.
struct ArchiveSearchState {
    const NetTable& nets;
    const RecordWriter& writer;
    OutputFormat format;
    std::unordered_set<QString> opened;
    bool failed = false;
    bool searchable = false;
    bool begun = false;
    int windows = 0;
};

// Writes one searched file's messages and hits, in file order.
void reportSearched(ArchiveFile& f, const ArchiveCriteria& criteria, ArchiveSearchState& s,
                    ProgressLine& progress) {
    // The same file named again is asked about, and not searched twice.
    if (f.checked && s.opened.count(f.canonical)) {
        f.said.resize(0);
        appendSaid(f.said, alreadyOpenQuestion(f.path));
        f.outcome = ArchiveFile::Outcome::NotOpened;
    }
    writeSaid(f.said, progress);
    s.failed = s.failed || f.failed;
    if (f.outcome != ArchiveFile::Outcome::Data)
        return;
    s.opened.insert(f.canonical);
    s.searchable = s.searchable || criteria.searchable(s.nets, f.net);
    if (!s.begun) {
        s.begun = true;
        QByteArray start;
        s.writer.appendDocumentStart(start);
        write(start);
    }
    if (!f.hits.empty()) {
        if (s.format == OutputFormat::Json && s.windows > 0)
            write(",");
        ++s.windows;
        write(f.out);
    }
}

// Ends the document and the run, saying when nothing was opened or nothing searchable.
[[noreturn]] void endArchiveSearch(const ArchiveSearchState& s) {
    if (s.opened.empty()) {
        writeError(std::string_view("kestrin-cli search: no data file opened\n"));
        exitNow(1);
    }
    QByteArray end;
    s.writer.appendDocumentEnd(end, s.windows > 0);
    write(end);
    if (!s.searchable) {
        QByteArray said;
        appendSaid(said, QStringLiteral("開いているデータにはこの検索項目がありません。"));
        appendSaid(said, QStringLiteral("検索を中止してもいいですか？"));
        writeError(std::string_view(said.constData(), size_t(said.size())));
    }
    exitNow(s.failed ? 1 : 0);
}

// The search as TSV or JSON: over any number of files, every criterion given (one search of
// each kind and option, each checked by the dialog's rules) matched by every hit, the files
// read on jobs threads and their hits written in file order as "show" writes those entries.
int runArchiveSearch(const QStringList& args, OutputFormat format,
                     const std::vector<RecordField>& fields, int jobs) {
    std::vector<SearchInput> inputs;
    QStringList files;
    if (const int status = readArchiveInputs(args, inputs, files); status >= 0)
        return status;

    CliPlatform platform(stderr);
    Program p(platform);
    platform.loadSettings(p);
    std::vector<SearchRequest> searches;
    if (!confirmSearches(p, inputs, searches))
        return 2;
    const NetTable& nets = p.nets;
    const QStringList paths = archiveFiles(files);
    std::vector<ArchiveCriteria> criteria(size_t(std::max(1, jobs)), ArchiveCriteria(searches));
    const RecordWriter writer(format == OutputFormat::Json ? RecordWriter::Format::Json
                                                           : RecordWriter::Format::Tsv,
                              fields);
    const CatalogueStyle style{format, &writer, false};

    ArchiveSearchState s{nets, writer, format, {}};
    qint64 bytesRead = 0;
    ProgressLine progress(int(paths.size()));
    std::vector<ArchiveRoom> rooms(size_t(std::max(1, jobs)));
    const std::vector<qsizetype> runStart = fileRuns(paths);
    const int runs = int(runStart.size()) - 1;
    OrderedPool<std::vector<ArchiveFile>>::run(
        runs, jobs,
        [&](int run, std::vector<ArchiveFile>& files, int worker) {
            const qsizetype from = runStart[size_t(run)];
            const qsizetype to = runStart[size_t(run) + 1];
            files.resize(size_t(to - from));
            ArchiveRoom& room = rooms[size_t(worker)];
            for (qsizetype i = from; i < to; ++i) {
                ArchiveFile& f = files[size_t(i - from)];
                openArchiveFile(paths[i], nets, "search", false, false, room, f);
                if (f.outcome != ArchiveFile::Outcome::Data)
                    continue;
                runGuarded(f, [&] {
                    criteria[size_t(worker)].findHits(room.catalogue, nets, f.hits);
                    if (!f.hits.empty())
                        writeCatalogue(f.out, style, f.path, room.catalogue, nets, nullptr, nullptr,
                                       &f.hits);
                });
            }
        },
        [&](int run, std::vector<ArchiveFile>& files) {
            for (size_t k = 0; k < files.size(); ++k) {
                ArchiveFile& f = files[k];
                bytesRead += f.size;
                reportSearched(f, criteria[0], s, progress);
                progress.update(int(runStart[size_t(run)] + qsizetype(k)) + 1, bytesRead);
                if (standardOutput().error() != 0)
                    return false;
            }
            return true;
        });
    progress.clear();
    endArchiveSearch(s);
}

// Reads the one kind of criterion a text search takes, and its files.
int readTextInput(const QStringList& args, SearchInput& in, QStringList& files) {
    bool all = false;
    const int status = readCriteria(
        args, true, all, files, [&](const Option& option, const QString&, const QString& value) {
            if (in.kind != 0 && (in.kind != option.kind || !option.text))
                return usage(QStringLiteral("one kind of criterion per call"));
            in.kind = option.kind;
            in.second = option.second;
            if (option.text) {
                if (in.texts.size() == 5)
                    return usage(QStringLiteral("five text criteria at most"));
                in.texts << value;
            } else {
                in.value = value;
            }
            return -1;
        });
    if (status >= 0)
        return status;
    if (in.kind == 0)
        return usage(QStringLiteral("no criterion given"));
    if (all && in.kind != DataNameField)
        return usage(QStringLiteral("--all goes with --name only"));
    in.second = in.second || all;
    if (files.isEmpty())
        return usage(QStringLiteral("no data file given"));
    return -1;
}

// Whether the dialog's own rules take the criterion, before anything is opened.
bool dialogAccepts(BatchSession& session, const SearchInput& in, std::FILE* said) {
    SearchRequest request;
    request.SearchMode = in.kind;
    SearchDialog dialog(session.p, request);
    dialog.load();
    session.platform.setOutput(stderr);
    SearchInput check = in;
    check.enter(dialog);
    session.platform.setOutput(said);
    return dialog.accepted();
}

// The files of each turn. Up to fifty files are searched as the search commands search the
// open data files; more are searched fifty at a time, each turn's result windows printed
// before the next turn opens its files.
std::vector<QStringList> searchTurns(const QStringList& files) {
    const QStringList paths = archiveFiles(files);
    std::vector<QStringList> turns;
    const bool folders = std::any_of(files.cbegin(), files.cend(), [](const QString& f) {
        return files::folderExists(BatchSession::absolutePath(f));
    });
    if (paths.size() <= FormTable::kMaxData && !folders) {
        turns.push_back(files);
    } else {
        if (paths.size() > FormTable::kMaxData)
            writeError("kestrin-cli search: more than 50 files: they are searched 50 at a time, "
                       "and each result window holds at most 10 000 entries; --format tsv "
                       "writes every hit\n");
        for (qsizetype from = 0; from < paths.size(); from += FormTable::kMaxData)
            turns.push_back(paths.mid(from, FormTable::kMaxData));
    }
    return turns;
}

// Opens a turn's files, answering No; whether any data file opened. A file that cannot be
// opened (missing, unreadable, refused, past a limit) is said in a critical or plain message.
bool openTurn(BatchSession& session, const QStringList& turn, bool& openFailed) {
    Program& p = session.p;
    session.setReplies({BatchSession::Reply::No});
    session.platform.onNotice = [&openFailed](const MessageBox& box) {
        if (box.icon == Icon::Critical || box.icon == Icon::None)
            openFailed = true;
    };
    {
        const OpeningRequest opening(p);
        for (const QString& file : turn)
            OpenFiles(p, BatchSession::absolutePath(file));
    }
    session.platform.onNotice = nullptr;
    return p.forms.OpenDataCount != 0;
}

// Searches the open files and prints the result windows the run opens.
void searchTurn(BatchSession& session, const SearchInput& in, bool& first) {
    Program& p = session.p;
    // A saved result among the files is no hit of this search: only the windows the run
    // opens are printed.
    std::array<bool, FormTable::kMaxResults> before{};
    for (int r = -FormTable::kMaxResults; r <= -1; ++r)
        before[size_t(r + FormTable::kMaxResults)] = p.forms[r].inUse();
    // The run asks only when it must stop: it stops, and shows what it found.
    session.setReplies({BatchSession::Reply::Yes});
    in.run(p);
    for (int r = -FormTable::kMaxResults; r <= -1; ++r) {
        if (!p.forms[r].inUse() || before[size_t(r + FormTable::kMaxResults)])
            continue;
        if (!first)
            session.platform.print(QString());
        first = false;
        session.printWindow(r);
    }
}

// Frees the turn's files and results to make room for the next turn's.
void freeTurn(Program& p) {
    for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f)
        if (f != 0 && p.forms[f].inUse())
            p.forms.freeSlot(f);
    p.forms.OpenDataCount = 0;
    p.forms.OpenResultCount = 0;
}

} // namespace

int runSearch(const QStringList& given) {
    QStringList args = given;
    const Result<OutputFormat> formatOption = takeFormatOption(args);
    if (!formatOption)
        return usage(formatOption.error());
    const OutputFormat format = *formatOption;
    Result<std::vector<RecordField>> fields = takeFieldsOption(args);
    if (!fields)
        return usage(fields.error());
    if (!fields->empty() && format == OutputFormat::Text)
        return usage(QStringLiteral("--fields goes with --format tsv or json"));
    const Result<int> jobsOption = takeJobsOption(args);
    if (!jobsOption)
        return usage(jobsOption.error());
    for (const QString& a : args) {
        if (a == u"--")
            break;
        if (a == u"--help" || a == u"-h") {
            std::fputs(kSearchUsage, stdout);
            return 0;
        }
    }
    if (format != OutputFormat::Text)
        return runArchiveSearch(args, format, *fields, *jobsOption);
    // The text format: the run's messages and its result windows on standard output.
    std::FILE* const said = stdout;
    SearchInput in;
    QStringList files;
    if (const int status = readTextInput(args, in, files); status >= 0)
        return status;

    BatchSession session(said, "search");
    session.guardRepeats = false; // a pattern may match many files that each ask
    if (!dialogAccepts(session, in, said))
        return 2;

    const std::vector<QStringList> turns = searchTurns(files);
    // A file that cannot be opened is said; the others are still searched, and the status
    // says so.
    bool openFailed = false;
    bool opened = false;
    bool first = true;
    for (const QStringList& turn : turns) {
        if (!openTurn(session, turn, openFailed))
            continue;
        opened = true;
        searchTurn(session, in, first);
        if (&turn == &turns.back())
            break;
        freeTurn(session.p);
    }
    if (!opened) {
        writeError(std::string_view("kestrin-cli search: no data file opened\n"));
        return 1;
    }
    // The open files and their results need not be freed one by one on the way out.
    exitNow(openFailed ? 1 : 0);
}

} // namespace kestrin::cli
