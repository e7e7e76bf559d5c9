// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArchiveRoad.h"
#include "cli/CliPlatform.h"
#include "cli/Commands.h"
#include "cli/StructuredOutput.h"
#include "cli/Utf8Writer.h"

#include "platform/Files.h"
#include "platform/OrderedPool.h"
#include "program/Program.h"
#include "text/Text.h"

#include <QHash>

#include <cstdio>
#include <unordered_set>

namespace kestrin::cli {

namespace {

// The first data file entry (files in order, entries in order) equal to each result entry's
// line behind its command prefix.
void linkResult(const CatalogueText& result, const QStringList& dataFiles, const NetTable& nets,
                ResultLinks& links) {
    // Entries count from 1, so the arrays have one slot more than there are entries and slot 0
    // stays unused. A file of -1 means no source was found, and that is what every entry keeps
    // unless the search below reaches it.
    const int n = result.entryCount();
    links.file.assign(size_t(n) + 1, -1);
    links.number.assign(size_t(n) + 1, 0);
    links.mark.assign(size_t(n) + 1, MarkState::Unmarked);
    // Maps each distinct line to the first result entry that has it; next chains the others with
    // the same line, and 0 ends a chain. The keys are views into the text of result, which must
    // stay unchanged while head is in use.
    QHash<QStringView, int> head;
    std::vector<int> next(size_t(n) + 1, 0);
    // Runs backwards so that each chain comes out in ascending order. With entries 1 and 3 equal,
    // 3 is stored first with next 0, then 1 takes over the head with next[1] = 3, giving 1, 3.
    for (int i = n; i >= 1; --i) {
        const QStringView e = result.entry(i);
        // The min keeps an entry shorter than the prefix in bounds: its key is then the empty
        // view. A key seen for the first time gets the value 0, which serves as the end of its
        // chain.
        int& h = head[e.mid(std::min<qsizetype>(FormTable::kResultPrefix, e.size()))];
        next[size_t(i)] = h;
        h = i;
    }
    QByteArray bytes;
    CatalogueText data;
    // An empty head means every result entry has its source, so the remaining files need not be
    // read.
    for (qsizetype k = 0; k < dataFiles.size() && !head.isEmpty(); ++k) {
        // An unreadable file is passed over but keeps its index, so links.file still counts
        // positions in dataFiles.
        if (!files::readInto(dataFiles[k], bytes))
            continue;
        data.read(std::string_view(bytes.constData(), size_t(bytes.size())), nets);
        for (int j = 1; j <= data.entryCount() && !head.isEmpty(); ++j) {
            auto it = head.find(data.entry(j));
            if (it == head.end())
                continue;
            // Result entries with the same line all get the same source, mark included.
            for (int i = it.value(); i != 0; i = next[size_t(i)]) {
                links.file[size_t(i)] = int(k);
                links.number[size_t(i)] = j;
                links.mark[size_t(i)] = data.mark(j);
            }
            // Removing the line makes the first match final: an equal entry further on, in this
            // file or a later one, finds nothing to overwrite. It also lets both loops stop early.
            head.erase(it);
        }
    }
}

void write(const QByteArray& bytes) {
    standardOutput().writeBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
}

const char kShowUsage[] =
    "usage: kestrin-cli show [--format text|tsv|json] [--fields LIST] [--jobs N] [--convert] "
    "FILE|FOLDER...\n";

// Prints the usage and what show writes, for --help.
int showHelp() {
    std::fputs(kShowUsage, stdout);
    std::fputs(
        "Prints each catalogue: its caption, three header lines and one entry a line behind a\n"
        "two-character mark column (\"* \" marked), in UTF-8; on a terminal, a control\n"
        "character the catalogue holds is written in caret notation (^[ for ESC, ^? for DEL,\n"
        "M-^[ for U+009B), elsewhere as it is. --format tsv or json gives each entry's\n"
        "fields instead: TSV a header row naming them, then a row per entry; JSON\n"
        "{\"format\":\"kestrin-catalogue\",\"version\":2,\"windows\":[...]}, a window\n"
        "an object with path, caption, net, net_number, header and entries, an entry an\n"
        "object with the other fields. A missing value is an empty field in TSV, null in\n"
        "JSON; numbers are JSON numbers. TSV writes a backslash as \\\\, a tab as \\t, a\n"
        "line feed as \\n, a carriage return as \\r and another control character as\n"
        "\\xNN, nothing else. --fields LIST writes the fields named (separated by commas)\n"
        "in that order. A FILE that does not exist and holds \"*\" or \"?\" is a pattern;\n"
        "one that exists is that file, whatever it holds. A FOLDER\n"
        "stands for every *.dat file under it, any letter case: its own files in name order,\n"
        "then its subfolders in name order, each the same way (a link to a folder already\n"
        "walked is not followed again). Any number of files; they are read one at a time by\n"
        "--jobs N threads (one per core, eight at most, by default), and printed in their\n"
        "order.\n"
        "A catalogue saved in another encoding (UTF-8, EUC-JP, ISO-2022-JP) is shown\n"
        "as its bytes read in Shift-JIS; --convert shows it converted, answering Yes to\n"
        "that one question (every other keeps its No: show never writes a file).\n"
        "The exit status is 0 when every FILE was shown, 1 when one was not or the output\n"
        "could not be written, 2 for a wrong option.\n"
        "\n"
        "Fields:\n"
        "  path          text: the window's file; none for a search result never saved\n"
        "  caption       text: the window's caption\n"
        "  net           text: the net's name, as the caption shows it\n"
        "  net_number    number: the net, 1 to 10\n"
        "  row           number: the entry's place in its window, from 1\n"
        "  item          number: the catalogue's own item number, as an import matches\n"
        "                entries by it; none when the line has none\n"
        "  source_path   text: for a search result's entry, the data file it was found in\n"
        "  source_row    number: the entry's row in that file\n"
        "  id            text: the registrant ID\n"
        "  date          text: the date as YYYY-MM-DD when it is a real calendar date;\n"
        "                two-digit years 80-99 are 1980-1999, 00-79 are 2000-2079\n"
        "  date_text     text: the date column as written\n"
        "  size          number: the size as the size search compares it, in the listing's\n"
        "                unit: kilobytes for ゆいNET, bytes for the other nets\n"
        "  size_bytes    number: the size in bytes (ゆいNET's kilobytes times 1024)\n"
        "  size_text     text: the size column as written\n"
        "  count         number: the download (reference) count\n"
        "  count_text    text: the count column as written\n"
        "  file_name     text: the file name\n"
        "  data_name     text: the data name (NIFTY-Serve's and 東京BBS's take in the file\n"
        "                name, as their search does)\n"
        "  mark          text: none, existing or new\n"
        "  line          text: the whole entry as the program holds and saves it, a byte\n"
        "                its code page cannot read as \\xNN and a backslash as \\\\, so that\n"
        "                it reads back to the entry's bytes\n"
        "The text fields are the net table's columns without the blanks at their ends, none\n"
        "when the net has no such column; a number is none when its column is blank too.\n"
        "A byte the code page cannot read is U+FFFD in every field but line.\n",
        stdout);
    return 0;
}

// Says what is wrong with the options, then the usage, on stderr.
int showUsageError(const QString& why) {
    const QByteArray b = toOutputUtf8(QStringLiteral("kestrin-cli show: ") + why + u'\n');
    writeError(std::string_view(b.constData(), size_t(b.size())));
    std::fputs(kShowUsage, stderr);
    return 2;
}

// The options show was given, read.
struct ShowOptions {
    OutputFormat format = OutputFormat::Text;
    std::vector<RecordField> fields;
    int jobs = 1;
    bool convert = false;
    QStringList files;
};

// Reads the options and files; -1 when they read, else the exit status.
int readShowOptions(const QStringList& given, ShowOptions& o) {
    // The take functions work on this copy, and the loop further down reads what they leave in it.
    QStringList args = given;
    const Result<OutputFormat> formatOption = takeFormatOption(args);
    // After a bad format the jobs option is not read at all; the 1 only fills the place, and the
    // format's error is the one reported.
    const Result<int> jobsOption = formatOption ? takeJobsOption(args) : Result<int>(1);
    if (!formatOption || !jobsOption)
        return showUsageError(!formatOption ? formatOption.error() : jobsOption.error());
    o.format = *formatOption;
    o.jobs = *jobsOption;
    Result<std::vector<RecordField>> fields = takeFieldsOption(args);
    // A list given with text output becomes a failure here, so that it leaves by the same return
    // as a list that does not parse.
    if (fields && !fields->empty() && o.format == OutputFormat::Text)
        fields = Result<std::vector<RecordField>>::failure(
            QStringLiteral("--fields goes with --format tsv or json"));
    if (!fields)
        return showUsageError(fields.error());
    o.fields = *fields;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Everything behind -- is a file, even with a leading dash: "show -- -x.dat" shows -x.dat.
        // A lone - also counts as a file, since an option needs more than one character.
        if (a == u"--") {
            o.files << args.mid(i + 1);
            break;
        }
        if (a == u"--convert")
            o.convert = true;
        else if (a.startsWith(u'-') && a.size() > 1)
            return showUsageError(QStringLiteral("unknown option \"") + a + u'"');
        else
            o.files << a;
    }
    if (o.files.isEmpty()) {
        std::fputs(kShowUsage, stderr);
        return 2;
    }
    // No exit status is negative, so runShow can tell "go on" from "stop" by the sign.
    return -1;
}

// What the run keeps between files. A file is shown once: the same file named again asks
// whether to open it again, which nobody answers. The data files shown first are those a
// saved result links to, as in the windows of one session.
struct ShowState {
    // Both references point at locals of showFiles, which must outlive this state.
    const NetTable& nets;
    const CatalogueStyle& style;
    OutputFormat format;
    std::unordered_set<QString> shown;
    QStringList linkable;
    ResultLinks links;
    int status = 0;
    int windows = 0;
};

// Writes one opened file's messages and window, in file order.
void reportShown(ArchiveFile& f, ShowState& s, ProgressLine& progress) {
    // Tested here and not on a worker, because only in file order is it settled which of two equal
    // files came first. The messages gathered while reading are replaced by the question, and
    // NotOpened keeps the window already formatted in f.out from being written.
    if (f.checked && s.shown.count(f.canonical)) {
        f.said.resize(0);
        appendSaid(f.said, alreadyOpenQuestion(f.path));
        f.said += skippedLine("show", f.path, "it needs an answer to the question above");
        f.failed = true;
        f.outcome = ArchiveFile::Outcome::NotOpened;
    }
    writeSaid(f.said, progress);
    // One failure sets the status for the whole run; nothing sets it back to 0. Whether a window
    // is written depends on outcome, not on failed.
    if (f.failed)
        s.status = 1;
    if (f.outcome == ArchiveFile::Outcome::Data) {
        s.shown.insert(f.canonical);
        // Data files beyond the limit are still shown, but results can't link to them.
        if (s.linkable.size() < FormTable::kMaxData)
            s.linkable << f.path;
    } else if (f.outcome == ArchiveFile::Outcome::Result) {
        // Links reach only data files shown earlier, so the order of arguments matters: with
        // "a.dat r.dat", r.dat being a result, its entries can link to a.dat; with "r.dat a.dat"
        // they cannot. The files are read again from their paths for this.
        linkResult(f.result, s.linkable, s.nets, s.links);
        writeCatalogue(f.out, s.style, f.path, f.result, s.nets, &s.links, &s.linkable);
    }
    if (f.outcome != ArchiveFile::Outcome::NotOpened) {
        // The separator goes in front of every window but the first, counted over windows written,
        // so a file that did not open leaves no stray comma or blank line. TSV rows need none.
        if (s.windows > 0)
            write(s.format == OutputFormat::Text   ? QByteArray("\n")
                  : s.format == OutputFormat::Json ? QByteArray(",")
                                                   : QByteArray());
        ++s.windows;
        write(f.out);
    }
}

// Reads the files on the worker threads and writes them in their order.
[[noreturn]] void showFiles(const ShowOptions& o) {
    CliPlatform platform(stderr);
    Program p(platform);
    platform.loadSettings(p);
    const NetTable& nets = p.nets;

    const QStringList paths = archiveFiles(o.files);
    qint64 bytesRead = 0;
    ProgressLine progress(int(paths.size()));
    const RecordWriter writer(o.format == OutputFormat::Json ? RecordWriter::Format::Json
                                                             : RecordWriter::Format::Tsv,
                              o.fields);
    const CatalogueStyle style{o.format, &writer, standardOutput().terminal()};
    ShowState s{nets, style, o.format, {}, {}, {}};
    // Written before any file is read, so the document has its start even when no file opens.
    if (o.format != OutputFormat::Text) {
        QByteArray start;
        writer.appendDocumentStart(start);
        write(start);
    }

    // One room for each worker, picked by worker number, so no two threads share a catalogue. The
    // max keeps at least one room.
    std::vector<ArchiveRoom> rooms(size_t(std::max(1, o.jobs)));
    OrderedPool<ArchiveFile>::run(
        int(paths.size()), o.jobs,
        [&](int task, ArchiveFile& f, int worker) {
            ArchiveRoom& room = rooms[size_t(worker)];
            openArchiveFile(paths[task], nets, "show", true, o.convert, room, f);
            runGuarded(f, [&] {
                // Data is formatted on the worker, while the room still holds this file's
                // catalogue; the same room takes the worker's next file. A result has to wait for
                // the data files ahead of it, so its catalogue is put in f and formatted in
                // reportShown.
                if (f.outcome == ArchiveFile::Outcome::Data)
                    writeCatalogue(f.out, style, f.path, room.catalogue, nets);
                else if (f.outcome == ArchiveFile::Outcome::Result)
                    f.result = room.catalogue; // linked where it is written
            });
        },
        [&](int task, ArchiveFile& f) {
            // The total and the state s are touched only in this callback, not by the reading one,
            // so the workers need no lock for them.
            bytesRead += f.size;
            reportShown(f, s, progress);
            progress.update(task + 1, bytesRead);
            // Output that cannot be written any more is not worth reading more files for.
            return standardOutput().error() == 0;
        });
    progress.clear();
    // The end is appended even when the run stopped early; the flag tells the writer whether any
    // window came before it.
    if (o.format != OutputFormat::Text) {
        QByteArray end;
        writer.appendDocumentEnd(end, s.windows > 0);
        write(end);
    }
    // Ends the process here, which is why runShow has no return after showFiles.
    exitNow(s.status);
}

} // namespace

// Help counts only as the first argument. Further on, --help reaches readShowOptions, which
// refuses it as unknown unless it stands behind --.
int runShow(const QStringList& given) {
    if (!given.isEmpty() && (given.first() == u"--help" || given.first() == u"-h"))
        return showHelp();
    ShowOptions o;
    if (const int status = readShowOptions(given, o); status >= 0)
        return status;
    showFiles(o);
}

} // namespace kestrin::cli
