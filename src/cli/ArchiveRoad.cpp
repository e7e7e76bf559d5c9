// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArchiveRoad.h"

#include "cli/ArgumentWalk.h"
#include "cli/CliPlatform.h"
#include "cli/Utf8Writer.h"

#include "catalogue/ConvertedOpen.h"
#include "catalogue/DataFile.h"
#include "catalogue/Saving.h"
#include "platform/ArchiveWalk.h"
#include "platform/Files.h"
#include "platform/OrderedPool.h"
#include "program/NetTable.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <new>

#include <unistd.h>

namespace kestrin::cli {

// An option that is absent leaves the default in place. The cap of eight belongs to the default
// only: a word of 64 is taken as it stands.
Result<int> takeJobsOption(QStringList& args) {
    // One job per core, eight at most: each job holds a whole catalogue and its output, and
    // the reading and writing do not gain from more.
    int jobs = std::min(coreCount(), 8);
    const QString bad = QStringLiteral("--jobs needs a whole number from 1 up");
    const Result<> taken = takeOption(args, u"--jobs", bad, [&](const QString& word) {
        bool ok = false;
        const int n = word.toInt(&ok);
        // toInt clears ok for words that are no number and for those too large for an int, so "4x"
        // and "99999999999" fail here as "0" and "-2" do.
        if (!ok || n < 1)
            return Result<>::failure(bad);
        jobs = n;
        return Result<>();
    });
    if (!taken)
        return Result<int>::failure(taken.error());
    return jobs;
}

// Turns the arguments into full file paths, in the order given: a folder becomes what the walk
// finds in it, a pattern its matches, and anything else stays one path, whether or not it exists.
QStringList archiveFiles(const QStringList& args) {
    QStringList paths;
    files::ArchiveWalk walk;
    for (const QString& arg : args) {
        const QString path = QFileInfo(arg).absoluteFilePath();
        // Asked before typedPattern, so a folder whose own name looks like a pattern is still
        // walked.
        if (files::folderExists(path)) {
            walk.add(path, paths);
            continue;
        }
        const QString name = files::fileNamePart(path);
        const QString folder = files::folderPart(path);
        const QStringList matches =
            files::typedPattern(path) ? files::matchingFiles(folder, name) : QStringList();
        // A pattern without matches stays in the list as a plain path, so that opening it reports
        // a missing file instead of passing over the argument in silence.
        if (matches.isEmpty())
            paths << path;
        // Matches are names within the folder. The root already ends in a slash: "/" and "a.dat"
        // give "/a.dat", "/data" and "a.dat" give "/data/a.dat".
        for (const QString& match : matches)
            paths << (folder.endsWith(u'/') ? folder : folder + u'/') + match;
    }
    return paths;
}

// Confines running out of memory to one file's record; an exception of another kind passes
// through. What was said about the file before stays, with the memory message after it.
void runGuarded(ArchiveFile& f, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        // Assigning an empty array releases the buffer, before the message below needs memory of
        // its own.
        f.out = QByteArray();
        f.hits.clear();
        f.outcome = ArchiveFile::Outcome::NotOpened;
        appendSaid(f.said, outOfMemoryText(f.path));
        f.failed = true;
    }
}

// Writes each CR or CR LF as a single LF and ends the text with one: "a\r\nb\rc" becomes
// "a\nb\nc\n". A lone LF is copied as it is, and an empty text gives an empty line.
void appendSaid(QByteArray& to, const QString& text) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r')
            continue;
        appendUtf8(to, QStringView(text).mid(from, i - from));
        to += '\n';
        // Steps over the LF of a pair, which would otherwise start the next piece and double the
        // line break.
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    appendUtf8(to, QStringView(text).mid(from));
    to += '\n';
}

QString alreadyOpenQuestion(const QString& path) {
    return u'「' + path + QStringLiteral("」は既に開かれています。\nもう一つ開きますか？");
}

// The line brings its own line end, so callers add it to said directly; appendSaid would put an
// empty line after it.
QByteArray skippedLine(const char* command, const QString& path, const char* why) {
    return toOutputUtf8(QStringLiteral("kestrin-cli ") + QString::fromUtf8(command) +
                        QStringLiteral(": ") + path + QStringLiteral(": skipped: ") +
                        QString::fromUtf8(why) + u'\n');
}

namespace {

// Starts the file's record afresh: nothing opened, nothing said.
void resetArchiveFile(const QString& path, ArchiveFile& f) {
    f.path = path;
    f.outcome = ArchiveFile::Outcome::NotOpened;
    f.failed = false;
    f.checked = false;
    f.canonical.clear();
    f.size = 0;
    f.net = 0;
    // resize(0) keeps the room already allocated for the next file's text, where clear() would
    // give it up.
    f.said.resize(0);
    f.out.resize(0);
    f.hits.clear();
}

// Whether the file exists and its extension lets it open without a question.
bool passesExtension(const QString& path, const char* command, bool questionsSkip, ArchiveFile& f) {
    if (!files::exists(path)) {
        appendSaid(f.said, u'「' + path + QStringLiteral("」\nファイルが見つかりません。"));
        f.failed = true;
        return false;
    }
    const ExtensionCheck ext = classifyExtension(path);
    if (ext.kind == ExtensionCheck::Kind::Refused) {
        appendSaid(f.said, path + QStringLiteral("\n拡張子が「") + upper(ext.extension.mid(1)) +
                               QStringLiteral("」のファイルは開けません。"));
        f.failed = true;
        return false;
    }
    // The question is said either way, and the file stays unopened. Only with questionsSkip does
    // it count as failed.
    if (ext.kind == ExtensionCheck::Kind::Questionable) {
        appendSaid(f.said, path + u'\n' + ext.kindText +
                               QStringLiteral("の可能性があります。開きますか？"));
        if (questionsSkip) {
            f.said += skippedLine(command, path, "it needs an answer to the question above");
            f.failed = true;
        }
        return false;
    }
    return true;
}

// Says a save in place of the file that was cut short; true when that asks a question.
// The file is read as it is: a command that only reads puts nothing back.
bool sayUnfinishedSave(const QString& path, ArchiveFile& f) {
    const QString copy = files::inPlaceCopyOf(path);
    if (!files::exists(copy) || files::inPlaceWriteRunning(path))
        return false;
    const Result<QByteArray> saved = files::readAll(copy);
    // When the copy cannot be read the file is not read either: current then merely repeats the
    // failure, which is why saved is tested first below.
    const Result<QByteArray> current = saved ? files::readAll(path) : saved;
    if (!saved) {
        appendSaid(f.said, saved.message());
    } else if (!current || *current != *saved) {
        // A file that cannot be read is described as cut short; the || keeps *current from being
        // touched then. A copy equal to the file asks nothing.
        appendSaid(f.said, unfinishedSaveQuestion(
                               path, copy, !current || cutShortSave(path, *current, *saved)));
        return true;
    }
    return false;
}

// Reads the file into the room's catalogue; false when it could not be read.
bool readArchiveCatalogue(const QString& path, const NetTable& nets, bool convert,
                          ArchiveRoom& room, ArchiveFile& f) {
    CatalogueText& c = room.catalogue;
    try {
        if (const Result<> read = files::readInto(path, room.bytes); !read) {
            appendSaid(f.said, read.message());
            f.failed = true;
            return false;
        }
        const std::string_view bytes(room.bytes.constData(), size_t(room.bytes.size()));
        // Zero means that no line is too long; otherwise it is the number of the line to name.
        if (const qsizetype line = overlongLine(bytes)) {
            appendSaid(f.said, overlongLineText(path, line));
            f.failed = true;
            return false;
        }
        // Taken before answerConvertedOpen is handed the bytes, so it is the size as read from the
        // disk.
        f.size = room.bytes.size();
        if (const QString q = answerConvertedOpen(path, room.bytes, convert); !q.isEmpty())
            appendSaid(f.said, q);
        // The view is made anew because room.bytes has been through answerConvertedOpen since the
        // first one was taken.
        c.read(std::string_view(room.bytes.constData(), size_t(room.bytes.size())), nets);
    } catch (const std::bad_alloc&) {
        // The room is given back for the files after this one.
        room.bytes = QByteArray();
        c = CatalogueText();
        appendSaid(f.said, outOfMemoryText(path));
        f.failed = true;
        return false;
    }
    return true;
}

} // namespace

// The outcome is set on the last line only, so each early return leaves NotOpened. On success the
// text is in room.catalogue, until the next file is read into the same room.
void openArchiveFile(const QString& path, const NetTable& nets, const char* command,
                     bool questionsSkip, bool convert, ArchiveRoom& room, ArchiveFile& f) {
    resetArchiveFile(path, f);
    if (!passesExtension(path, command, questionsSkip, f))
        return;
    f.checked = true;
    QFileInfo info(path);
    f.canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that no longer exists, as when it vanishes after the
    // check above.
    if (f.canonical.isEmpty())
        f.canonical = QDir::cleanPath(info.absoluteFilePath());

    // Said before the read but acted on after it, so a file that also names no net gets one
    // skipped line, the one about the net.
    const bool asked = sayUnfinishedSave(path, f);
    if (!readArchiveCatalogue(path, nets, convert, room, f))
        return;
    const CatalogueText& c = room.catalogue;
    f.net = c.net;
    if (c.net == 0) {
        f.said += skippedLine(command, path, "it names no known net (a NetName= line)");
        f.failed = questionsSkip;
        return;
    }
    if (asked && questionsSkip) {
        f.said += skippedLine(command, path, "it needs an answer to the question above");
        f.failed = true;
        return;
    }
    f.outcome = c.result ? ArchiveFile::Outcome::Result : ArchiveFile::Outcome::Data;
}

namespace {

QString captionOf(const QString& path, const CatalogueText& c, const NetTable& nets) {
    const QString net = nets.name(c.net);
    if (c.result)
        return net + QStringLiteral(" [検索結果]");
    return net + QStringLiteral(" [") + upper(files::fileNamePart(path)) + u']';
}

} // namespace

// Entry numbers count from 1, in only and in the arrays of links alike. A null only means every
// entry; linked must be given when links points to a file.
void writeCatalogue(QByteArray& out, const CatalogueStyle& style, const QString& path,
                    const CatalogueText& c, const NetTable& nets, const ResultLinks* links,
                    const QStringList* linked, const std::vector<int>* only) {
    const bool result = c.result;
    const QString caption = captionOf(path, c, nets);
    const QString& columns = nets[c.net].columnCaption;
    const int count = only ? int(only->size()) : c.entryCount();
    auto markOf = [&](int i) {
        // A result takes its marks from the links, and without them shows every entry unmarked.
        return result ? (links ? links->mark[size_t(i)] : MarkState::Unmarked) : c.mark(i);
    };
    if (style.format == OutputFormat::Text) {
        // Everything but the mark column and the command caption comes from the file.
        for (const QString* line : {&caption, &c.Msg1, &c.Msg2}) {
            appendShownUtf8(out, *line, style.terminal);
            out += '\n';
        }
        // Four double-width characters and eight spaces fill 16 columns; the data entry's text
        // starts at the 17th character of a result entry.
        if (result)
            appendUtf8(out, u"コマンド        ");
        appendShownUtf8(out, columns, style.terminal);
        out += '\n';
        for (int k = 1; k <= count; ++k) {
            // k counts the entries written, i is the number in the catalogue: with only holding 3
            // and 7, k = 2 writes entry 7.
            const int i = only ? (*only)[size_t(k - 1)] : k;
            out += markOf(i) != MarkState::Unmarked ? "* " : "  ";
            appendShownUtf8(out, c.entry(i), style.terminal);
            out += '\n';
        }
        return;
    }
    // The header takes a view of this string, so it has to live until the window's end is written.
    const QString resultColumns = result ? QStringLiteral("コマンド        ") + columns : QString();
    RecordWindow w;
    w.path = path;
    w.caption = caption;
    w.netNumber = c.net;
    w.net = &nets[c.net];
    w.result = result;
    w.header = {c.Msg1, c.Msg2, result ? QStringView(resultColumns) : QStringView(columns)};
    // A window's place among the others is the writer's caller's to know: the comma between
    // two JSON windows is written where they are joined.
    style.writer->appendWindowStart(out, w, true);
    RecordEntry e;
    for (int k = 1; k <= count; ++k) {
        const int i = only ? (*only)[size_t(k - 1)] : k;
        e.text = c.entry(i);
        e.row = i;
        e.mark = markOf(i);
        // The one record serves every entry, so the source of the entry before must be wiped when
        // this one has no link.
        e.sourcePath = QStringView();
        e.sourceRow = 0;
        if (result && links && links->file[size_t(i)] >= 0) {
            e.sourcePath = (*linked)[links->file[size_t(i)]];
            e.sourceRow = links->number[size_t(i)];
        }
        style.writer->appendEntry(out, w, e, k == 1);
    }
    style.writer->appendWindowEnd(out, w);
}

ProgressLine::ProgressLine(int files)
    : terminal_(::isatty(STDERR_FILENO) == 1), files_(files),
      start_(std::chrono::steady_clock::now()), last_(start_) {}

void ProgressLine::update(int done, qint64 bytes) {
    if (!terminal_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Nothing appears in the first second, then at most ten updates a second. The wait also keeps
    // seconds at 1 or more for the division below.
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(100))
        return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char line[96];
    // The escape sequence erases what a longer line before left behind. Two ints of 11 characters
    // and the largest rate, 15, make less than 60 in all, so n stays within the buffer.
    const int n = std::snprintf(line, sizeof line, "\r%d / %d files, %.1f MB/s\033[K", done, files_,
                                double(bytes) / 1e6 / seconds);
    // Output still held back goes out first, so that it does not land on top of the progress line.
    standardOutput().flush();
    std::fwrite(line, 1, size_t(n), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressLine::clear() {
    // shown_ is set only on a terminal, so a redirected error stream gets no escape sequence from
    // here.
    if (!shown_)
        return;
    shown_ = false;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void writeSaid(const QByteArray& said, ProgressLine& progress) {
    if (said.isEmpty())
        return;
    // Takes the progress line away first, or the message would start in the middle of it; with
    // nothing to say the line stays.
    progress.clear();
    writeError(std::string_view(said.constData(), size_t(said.size())));
}

} // namespace kestrin::cli
