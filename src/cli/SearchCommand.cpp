// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArchiveRoad.h"
#include "cli/BatchSession.h"
#include "cli/Commands.h"
#include "cli/SearchInput.h"
#include "cli/StructuredOutput.h"
#include "cli/Utf8Writer.h"

#include "catalogue/Opening.h"
#include "platform/OrderedPool.h"
#include "program/NetTable.h"
#include "program/Program.h"
#include "search/ArchiveCriteria.h"
#include "search/SearchDialog.h"

#include <array>
#include <cstdio>
#include <unordered_set>
#include <vector>

namespace kestrin::cli {

namespace {

const char kSearchUsage[] =
    "usage: kestrin-cli search CRITERION... [--all] [--format text|tsv|json] [--fields LIST] "
    "FILE...\n"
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
    "                     the result windows as text (the default), as TSV or as JSON, as\n"
    "                     \"show --format\" writes them; the run's messages go to stderr then\n"
    "  --fields LIST      the fields to write, by name, separated by commas, in that order\n"
    "                     (show's help lists them; all by default)\n"
    "\n"
    "Opens the data files (a path or a wildcard pattern each; every question while they open\n"
    "is answered No) and searches them as the search commands do. Text criteria may be\n"
    "repeated, five at most; one kind per call. A criterion the search dialog refuses prints\n"
    "its message on stderr and exits 2. stdout gets every message the run shows, then each\n"
    "result window as \"batch\" shows a window: caption, three header lines, the entries behind\n"
    "the mark column. No hits: nothing on stdout. A FILE that cannot be opened is said among\n"
    "the messages and the others are still searched; the exit status is then 1.\n";

int usage(const QString& text) {
    const QByteArray b = toOutputUtf8(QStringLiteral("kestrin-cli search: ") + text + u'\n');
    writeError(std::string_view(b.constData(), size_t(b.size())));
    std::fputs(kSearchUsage, stderr);
    return 2;
}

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

// The search as TSV or JSON: over any number of files, every criterion given (one search of
// each kind and option, each checked by the dialog's rules) matched by every hit, the files
// read on jobs threads and their hits written in file order as "show" writes those entries.
int runArchiveSearch(const QStringList& args, OutputFormat format,
                     const std::vector<RecordField>& fields, int jobs) {
    std::vector<SearchInput> inputs;
    bool all = false;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString a = args[i];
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
        SearchInput* in = nullptr;
        for (SearchInput& known : inputs)
            if (known.kind == option->kind && (option->text || known.second == option->second))
                in = &known;
        if (!in) {
            inputs.emplace_back();
            in = &inputs.back();
            in->kind = option->kind;
            in->second = option->second;
        }
        if (option->text) {
            if (in->texts.size() == 5)
                return usage(QStringLiteral("five text criteria of a kind at most"));
            in->texts << value;
        } else {
            if (!in->value.isNull())
                return usage(a + QStringLiteral(" given twice"));
            in->value = value;
        }
    }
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

    CliPlatform platform(stderr);
    Program p(platform);
    platform.loadSettings(p);
    // The dialog's own rules, for each criterion, before anything is read.
    std::vector<SearchRequest> searches;
    for (const SearchInput& in : inputs) {
        SearchRequest request;
        request.SearchMode = in.kind;
        SearchDialog dialog(p, request);
        dialog.load();
        in.enter(dialog);
        if (!request.confirmed())
            return 2;
        searches.push_back(request);
    }
    const NetTable& nets = p.nets;
    const QStringList paths = archiveFiles(files);
    std::vector<ArchiveCriteria> criteria(size_t(std::max(1, jobs)), ArchiveCriteria(searches));
    const RecordWriter writer(format == OutputFormat::Json ? RecordWriter::Format::Json
                                                           : RecordWriter::Format::Tsv,
                              fields);
    const CatalogueStyle style{format, &writer, false};

    std::unordered_set<QString> opened;
    bool failed = false;
    bool searchable = false;
    bool begun = false;
    int windows = 0;
    qint64 bytesRead = 0;
    ProgressLine progress(int(paths.size()));
    OrderedPool<ArchiveFile>::run(
        int(paths.size()), jobs,
        [&](int task, ArchiveFile& f, int worker) {
            openArchiveFile(paths[task], nets, "search", false, false, f);
            if (f.outcome != ArchiveFile::Outcome::Data)
                return;
            criteria[size_t(worker)].findHits(f.catalogue, nets, f.hits);
            if (!f.hits.empty())
                writeCatalogue(f.out, style, f, nets, nullptr, nullptr, &f.hits);
        },
        [&](int task, ArchiveFile& f) {
            bytesRead += f.size;
            // The same file named again is asked about, and not searched twice.
            if (f.checked && opened.count(f.canonical)) {
                f.said.resize(0);
                appendSaid(f.said, alreadyOpenQuestion(f.path));
                f.outcome = ArchiveFile::Outcome::NotOpened;
            }
            writeSaid(f.said, progress);
            failed = failed || f.failed;
            if (f.outcome == ArchiveFile::Outcome::Data) {
                opened.insert(f.canonical);
                searchable = searchable || criteria[0].searchable(nets, f.catalogue.net);
                if (!begun) {
                    begun = true;
                    QByteArray start;
                    writer.appendDocumentStart(start);
                    write(start);
                }
                if (!f.hits.empty()) {
                    if (format == OutputFormat::Json && windows > 0)
                        write(",");
                    ++windows;
                    write(f.out);
                }
            }
            progress.update(task + 1, bytesRead);
            return standardOutput().error() == 0;
        });
    progress.clear();
    if (opened.empty()) {
        writeError(std::string_view("kestrin-cli search: no data file opened\n"));
        exitNow(1);
    }
    QByteArray end;
    writer.appendDocumentEnd(end, windows > 0);
    write(end);
    if (!searchable) {
        QByteArray said;
        appendSaid(said, QStringLiteral("開いているデータにはこの検索項目がありません。"));
        appendSaid(said, QStringLiteral("検索を中止してもいいですか？"));
        writeError(std::string_view(said.constData(), size_t(said.size())));
    }
    exitNow(failed ? 1 : 0);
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
    // Structured output stays readable by a program: what the run says goes to stderr.
    std::FILE* const said = format == OutputFormat::Text ? stdout : stderr;
    SearchInput in;
    bool all = false;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (a == u"--help" || a == u"-h") {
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
        if (in.kind != 0 && (in.kind != option->kind || !option->text))
            return usage(QStringLiteral("one kind of criterion per call"));
        in.kind = option->kind;
        in.second = option->second;
        if (option->text) {
            if (in.texts.size() == 5)
                return usage(QStringLiteral("five text criteria at most"));
            in.texts << value;
        } else {
            in.value = value;
        }
    }
    if (in.kind == 0)
        return usage(QStringLiteral("no criterion given"));
    if (all && in.kind != DataNameField)
        return usage(QStringLiteral("--all goes with --name only"));
    in.second = in.second || all;
    if (files.isEmpty())
        return usage(QStringLiteral("no data file given"));

    BatchSession session(said, "search");
    session.guardRepeats = false; // a pattern may match many files that each ask
    Program& p = session.p;

    // The dialog's own rules, before anything is opened.
    {
        SearchRequest request;
        request.SearchMode = in.kind;
        SearchDialog dialog(p, request);
        dialog.load();
        session.platform.setOutput(stderr);
        SearchInput check = in;
        check.enter(dialog);
        session.platform.setOutput(said);
        if (!dialog.accepted())
            return 2;
    }

    session.setReplies({BatchSession::Reply::No});
    // A file that cannot be opened (missing, unreadable, refused, past a limit) is said in a
    // critical or plain message; the others are still searched, and the status says so.
    bool openFailed = false;
    session.platform.onNotice = [&openFailed](const MessageBox& box) {
        if (box.icon == Icon::Critical || box.icon == Icon::None)
            openFailed = true;
    };
    {
        const OpeningRequest opening(p);
        for (const QString& file : files)
            OpenFiles(p, BatchSession::absolutePath(file));
    }
    session.platform.onNotice = nullptr;
    if (p.forms.OpenDataCount == 0) {
        writeError(std::string_view("kestrin-cli search: no data file opened\n"));
        return 1;
    }
    // A saved result among the files is no hit of this search: only the windows the run
    // opens are printed.
    std::array<bool, FormTable::kMaxResults> before{};
    for (int r = -FormTable::kMaxResults; r <= -1; ++r)
        before[size_t(r + FormTable::kMaxResults)] = p.forms[r].inUse();
    // The run asks only when it must stop: it stops, and shows what it found.
    session.setReplies({BatchSession::Reply::Yes});
    in.run(p);

    // Messages said so far go out before the document.
    standardOutput().flush();
    StructuredOutput structured(format, std::move(*fields));
    bool first = true;
    for (int r = -FormTable::kMaxResults; r <= -1; ++r) {
        if (!p.forms[r].inUse() || before[size_t(r + FormTable::kMaxResults)])
            continue;
        if (format != OutputFormat::Text) {
            structured.add(p, r);
            continue;
        }
        if (!first)
            session.platform.print(QString());
        first = false;
        session.printWindow(r);
    }
    structured.finish();
    // The open files and their results need not be freed one by one on the way out.
    exitNow(openFailed ? 1 : 0);
}

} // namespace kestrin::cli
