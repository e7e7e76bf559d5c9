// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueText.h"
#include "cli/StructuredOutput.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace kestrin {
class NetTable;
} // namespace kestrin

namespace kestrin::cli {

// The road "show" and "search" take over a whole archive: the files are read, checked and
// decoded by worker threads, one file per task, each with its own room kept from file to
// file, and what each one gives is written in the order of the files (OrderedPool).

// Takes every "--jobs N" (or "--jobs=N") out of args, up to a "--": the last one counts;
// without one, one job per core, eight at most. A value that is not a whole number from 1 up is a failure.
Result<int> takeJobsOption(QStringList& args);

// The files the FILE arguments of an archive command stand for, in order: a file as it is;
// a pattern's files (files::typedPattern) in name order (the pattern itself when nothing matches, to be said
// missing); a folder's catalogues, as ArchiveWalk walks it.
QStringList archiveFiles(const QStringList& args);

// A worker's room for reading: kept from file to file, so that reading allocates only while
// the files grow.
struct ArchiveRoom {
    QByteArray bytes;
    CatalogueText catalogue;
};

// What one file on the road gives, held until it is written; its buffers are kept for the
// file that takes its place.
struct ArchiveFile {
    enum class Outcome { NotOpened, Data, Result };

    QString path;
    Outcome outcome = Outcome::NotOpened;
    bool failed = false;  // counts towards exit status 1
    bool checked = false; // passed the checks that come before the already-open one
    QString canonical;    // the file's canonical path, once checked
    qint64 size = 0;      // bytes read
    QByteArray said;      // the messages about the file, UTF-8, for standard error
    QByteArray out;       // what the command writes for the file
    int net = 0;
    // A saved search result's catalogue, linked to the data files where it is written.
    CatalogueText result;
    std::vector<int> hits;
};

// Where the entries of a saved search result come from: for each entry the data file shown
// before it that holds the same line (an index into the files linked to, -1 for none), the
// entry's number there and its mark, as a result window opened beside those files links them.
struct ResultLinks {
    std::vector<int> file;
    std::vector<int> number;
    std::vector<MarkState> mark;
};

// How catalogues are written: the format, the record writer of the structured formats, and
// whether the text goes to a terminal (where a file's control characters are shown in caret
// notation).
struct CatalogueStyle {
    OutputFormat format = OutputFormat::Text;
    const RecordWriter* writer = nullptr;
    bool terminal = false;
};

// One catalogue as "show" writes it in the format: caption, header lines and entries, or the
// entries' TSV lines, or its JSON window. A saved result takes its links and the files they
// name; only, when given, keeps the entries of those numbers alone (a search's hits).
void writeCatalogue(QByteArray& out, const CatalogueStyle& style, const QString& path,
                    const CatalogueText& c, const NetTable& nets,
                    const ResultLinks* links = nullptr, const QStringList* linked = nullptr,
                    const std::vector<int>* only = nullptr);

// Opens one file as LoadDataFile would for the command ("show" or "search", which words its
// messages): missing, refused or questionable by its extension, a save of it cut short, not
// readable, in another encoding (said, and read as it is, or converted with convert), no known
// net. Every other question is answered No; with questionsSkip (show) a file that asked one is
// skipped and said so.
// The catalogue read is left in room.
void openArchiveFile(const QString& path, const NetTable& nets, const char* command,
                     bool questionsSkip, bool convert, ArchiveRoom& room, ArchiveFile& f);

// What the already-open question says of a file shown before under another name.
QString alreadyOpenQuestion(const QString& path);
// "kestrin-cli COMMAND: PATH: skipped: WHY" and a line feed.
QByteArray skippedLine(const char* command, const QString& path, const char* why);
// A message box's text as the batch platform prints it: line by line, in UTF-8.
void appendSaid(QByteArray& to, const QString& text);

// Runs a worker's part for one file: memory that runs out in it (reading the file, or
// building its output) gives up that file alone, said as the program says it, instead of
// ending the process.
void runGuarded(ArchiveFile& f, const std::function<void()>& work);

// The one-line progress display of a long archive command on a terminal: files done of files
// found and the rate read, on standard error, once the work has lasted a second; erased
// before anything else is written there, and at the end. Never on a pipe or a file.
class ProgressLine {
public:
    explicit ProgressLine(int files);
    ~ProgressLine() { clear(); }
    void update(int done, qint64 bytes);
    // Erases the line (before a message, and at the end).
    void clear();

private:
    bool terminal_;
    int files_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

// Writes a file's messages on standard error (after what standard output holds) with the
// progress line out of their way.
void writeSaid(const QByteArray& said, ProgressLine& progress);

} // namespace kestrin::cli
