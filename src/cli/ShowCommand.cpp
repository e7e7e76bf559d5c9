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
    const int n = result.entryCount();
    links.file.assign(size_t(n) + 1, -1);
    links.number.assign(size_t(n) + 1, 0);
    links.mark.assign(size_t(n) + 1, MarkState::Unmarked);
    QHash<QStringView, int> head;
    std::vector<int> next(size_t(n) + 1, 0);
    for (int i = n; i >= 1; --i) {
        const QStringView e = result.entry(i);
        int& h = head[e.mid(std::min<qsizetype>(FormTable::kResultPrefix, e.size()))];
        next[size_t(i)] = h;
        h = i;
    }
    QByteArray bytes;
    CatalogueText data;
    for (qsizetype k = 0; k < dataFiles.size() && !head.isEmpty(); ++k) {
        if (!files::readInto(dataFiles[k], bytes))
            continue;
        data.read(std::string_view(bytes.constData(), size_t(bytes.size())), nets);
        for (int j = 1; j <= data.entryCount() && !head.isEmpty(); ++j) {
            auto it = head.find(data.entry(j));
            if (it == head.end())
                continue;
            for (int i = it.value(); i != 0; i = next[size_t(i)]) {
                links.file[size_t(i)] = int(k);
                links.number[size_t(i)] = j;
                links.mark[size_t(i)] = data.mark(j);
            }
            head.erase(it);
        }
    }
}

void write(const QByteArray& bytes) {
    standardOutput().writeBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace

int runShow(const QStringList& given) {
    const char usage[] =
        "usage: kestrin-cli show [--format text|tsv|json] [--fields LIST] [--jobs N] [--convert] "
        "FILE|FOLDER...\n";
    if (!given.isEmpty() && (given.first() == u"--help" || given.first() == u"-h")) {
        std::fputs(usage, stdout);
        std::fputs(
            "Prints each catalogue: its caption, three header lines and one entry a line behind a\n"
            "two-character mark column (\"* \" marked), in UTF-8; --format tsv or json gives each\n"
            "entry's fields, mark and line instead. A FILE that does not exist and holds \"*\" or\n"
            "\"?\" is a pattern; one that exists is that file, whatever it holds. A FOLDER\n"
            "stands for every *.dat file under it, any letter case: its own files in name order,\n"
            "then its subfolders in name order, each the same way (a link to a folder already\n"
            "walked is not followed again). Any number of files; they are read one at a time by\n"
            "--jobs N threads (one per core by default), and printed in their order.\n"
            "A catalogue saved in another encoding (UTF-8, EUC-JP, ISO-2022-JP) is shown\n"
            "as its bytes read in Shift-JIS; --convert shows it converted, answering Yes to\n"
            "that one question (every other keeps its No: show never writes a file).\n"
            "The exit status is 0 when every FILE was shown, 1 when one was not, 2 for a\n"
            "wrong option.\n",
            stdout);
        return 0;
    }
    QStringList args = given;
    const Result<OutputFormat> formatOption = takeFormatOption(args);
    const Result<int> jobsOption = formatOption ? takeJobsOption(args) : Result<int>(1);
    if (!formatOption || !jobsOption) {
        const QString why = !formatOption ? formatOption.error() : jobsOption.error();
        const QByteArray b = toOutputUtf8(QStringLiteral("kestrin-cli show: ") + why + u'\n');
        writeError(std::string_view(b.constData(), size_t(b.size())));
        std::fputs(usage, stderr);
        return 2;
    }
    const OutputFormat format = *formatOption;
    Result<std::vector<RecordField>> fields = takeFieldsOption(args);
    if (fields && !fields->empty() && format == OutputFormat::Text)
        fields = Result<std::vector<RecordField>>::failure(
            QStringLiteral("--fields goes with --format tsv or json"));
    if (!fields) {
        const QByteArray b =
            toOutputUtf8(QStringLiteral("kestrin-cli show: ") + fields.error() + u'\n');
        writeError(std::string_view(b.constData(), size_t(b.size())));
        std::fputs(usage, stderr);
        return 2;
    }
    bool convert = false;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--") {
            files << args.mid(i + 1);
            break;
        }
        if (a == u"--convert") {
            convert = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            const QByteArray b = toOutputUtf8(
                QStringLiteral("kestrin-cli show: unknown option \"") + a + QStringLiteral("\"\n"));
            writeError(std::string_view(b.constData(), size_t(b.size())));
            std::fputs(usage, stderr);
            return 2;
        } else {
            files << a;
        }
    }
    args = files;
    if (args.isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    CliPlatform platform(stderr);
    Program p(platform);
    platform.loadSettings(p);
    const NetTable& nets = p.nets;

    const QStringList paths = archiveFiles(args);
    // A file is shown once: the same file named again asks whether to open it again, which
    // nobody answers. The data files shown first are those a saved result links to, as in
    // the windows of one session.
    std::unordered_set<QString> shown;
    QStringList linkable;
    ResultLinks links;
    int status = 0;
    int windows = 0;
    qint64 bytesRead = 0;
    ProgressLine progress(int(paths.size()));
    const RecordWriter writer(format == OutputFormat::Json ? RecordWriter::Format::Json
                                                           : RecordWriter::Format::Tsv,
                              fields->empty() ? allRecordFields() : *fields);
    const CatalogueStyle style{format, &writer, standardOutput().terminal()};
    if (format != OutputFormat::Text) {
        QByteArray start;
        writer.appendDocumentStart(start);
        write(start);
    }

    OrderedPool<ArchiveFile>::run(
        int(paths.size()), *jobsOption,
        [&](int task, ArchiveFile& f, int) {
            openArchiveFile(paths[task], nets, "show", true, convert, f);
            if (f.outcome == ArchiveFile::Outcome::Data)
                writeCatalogue(f.out, style, f, nets);
        },
        [&](int task, ArchiveFile& f) {
            bytesRead += f.size;
            if (f.checked && shown.count(f.canonical)) {
                f.said.resize(0);
                appendSaid(f.said, alreadyOpenQuestion(f.path));
                f.said += skippedLine("show", f.path, "it needs an answer to the question above");
                f.failed = true;
                f.outcome = ArchiveFile::Outcome::NotOpened;
            }
            writeSaid(f.said, progress);
            if (f.failed)
                status = 1;
            if (f.outcome == ArchiveFile::Outcome::Data) {
                shown.insert(f.canonical);
                if (linkable.size() < FormTable::kMaxData)
                    linkable << f.path;
            } else if (f.outcome == ArchiveFile::Outcome::Result) {
                linkResult(f.catalogue, linkable, nets, links);
                writeCatalogue(f.out, style, f, nets, &links, &linkable);
            }
            if (f.outcome != ArchiveFile::Outcome::NotOpened) {
                if (windows > 0)
                    write(format == OutputFormat::Text   ? QByteArray("\n")
                          : format == OutputFormat::Json ? QByteArray(",")
                                                         : QByteArray());
                ++windows;
                write(f.out);
            }
            progress.update(task + 1, bytesRead);
            // Output that cannot be written any more is not worth reading more files for.
            return standardOutput().error() == 0;
        });
    progress.clear();
    if (format != OutputFormat::Text) {
        QByteArray end;
        writer.appendDocumentEnd(end, windows > 0);
        write(end);
    }
    exitNow(status);
}

} // namespace kestrin::cli
