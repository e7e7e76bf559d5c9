// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kestrin::files {

// The program's folder, where the program writes its own files (the day's deletion file,
// DOWNDATA, TEMP): $KESTRIN_HOME, else $XDG_DATA_HOME/kestrin, else ~/.local/share/kestrin.
// Always ends in "/"; created on demand.
QString programFolder();

// The install data folder holding help pages, sounds, pictures: $KESTRIN_DATA when set,
// else installDataFolderFor the folder of the running program. Ends in "/".
QString installDataFolder();
// The data folder of a program in exeDir: the installed one (<prefix>/share/kestrin beside
// <prefix>/bin, as the build installs them) first, then the build tree's data/. Ends in "/".
QString installDataFolderFor(const QString& exeDir);

bool exists(const QString& path); // an existing ordinary file
bool folderExists(const QString& path);
qint64 size(const QString& path); // -1 when it cannot be read

// The whole file, or the error that says why it cannot be read (naming the file).
Result<QByteArray> readAll(const QString& path);

// The whole file into bytes, in the room bytes already has (grown when the file needs more);
// a failure says why, as readAll's does.
Result<> readInto(const QString& path, QByteArray& bytes);

// The first line of a file (bytes up to CR or LF), empty when unreadable.
QByteArray firstLine(const QString& path);
// The first line of bytes already read (up to CR or LF).
QByteArray firstLineOf(const QByteArray& bytes);

// Writes all the bytes at fd's offset, writing on after an interrupted or partial write. False
// with errno set when the system refuses (ENOSPC when it takes nothing).
bool writeAll(int fd, const QByteArray& bytes);

// Every temporary file of writeAtomically is named "." + the target's name + "." + six
// random characters + this suffix, so that one left behind (by a program killed while it
// saved) is recognisably ours.
inline constexpr char kTemporarySuffix[] = ".kestrin-save";

// Writes a file safely: a temporary file in the same folder, flushed and synced, renamed over
// the target (the file a symbolic link points to, when it exists). The file keeps the mode
// and, where the process may, the owner and group of the file it replaces; a new file gets
// 0666 less the umask. A stale temporary file of the same target is removed first. When no
// file can be made in the folder (a read-only folder) but the target itself may be written,
// the target is written in place, locked (flock) meanwhile: first the file's size is recorded
// and a whole copy of the new text is kept, synced, at inPlaceCopyOf(path), with the file's
// mode; then the file is overwritten, cut to its length and synced, and the copy and the
// record are removed. When no copy can be kept, or a copy that another write left is still
// kept for the file, nothing is written. On failure the old file is left as it was (except
// when a write in place fails after its first byte, which leaves the copy); the failure names
// the file.
Result<> writeAtomically(const QString& path, const QByteArray& bytes);

// writeAtomically in two steps, so that the new texts of many files are all written before
// any of them waits for the disk: stage() makes the temporary file as writeAtomically makes it
// and writes the bytes, unsynced; commit() syncs it and renames it over the target. The
// target's folder is then synced by syncFolders, once for all the files renamed into it. A
// kill at any instant leaves each file old or new, and at most a temporary file that the next
// write of the file removes.
class StagedWrite {
public:
    StagedWrite();
    StagedWrite(StagedWrite&&) noexcept;
    StagedWrite& operator=(StagedWrite&&) noexcept;
    ~StagedWrite(); // a temporary file not committed is removed

    // False when it cannot be done (no file can be made in the folder, a failed write):
    // nothing is left behind, and writeAtomically is the way to write the file, which also
    // says why.
    bool stage(const QString& path, const QByteArray& bytes);
    bool staged() const { return file_ != nullptr; }
    // On failure the temporary file is removed and the old file is as it was; the failure
    // names the file.
    Result<> commit();
    // The folder the target is renamed in, links followed.
    QByteArray folder() const;

private:
    struct File;
    void discard();
    std::unique_ptr<File> file_;
    QString path_;
};

// Syncs each folder once, after the renames into it.
void syncFolders(const std::vector<QByteArray>& folders);

// Where a write in place of the file keeps the whole new text until the file holds it: a name
// in the program folder's "unfinished-saves/" (a folder private to the user, 0700) made of a
// hash of the file's absolute path and its name. A copy found there means a write in place of
// the file was cut short.
QString inPlaceCopyOf(const QString& path);

// Where a write in place records, before it makes the copy, the size the file had when it
// began (in decimal on the first line) and the file's path (the rest).
QString inPlaceRecordOf(const QString& path);

// The size the file had when the write in place that left its copy began; nullopt when that
// write recorded none (a copy kept by an older version of the program).
std::optional<qint64> inPlaceOldSize(const QString& path);

// Whether the file is as a write in place of copy over a file of oldSize bytes leaves it when
// it is cut short: its bytes up to some offset k are the copy's and the rest, if any, can be
// the old file's tail, so that its size is the old size or k, whichever is larger.
bool cutShortBy(const QByteArray& file, const QByteArray& copy, qint64 oldSize);

// True while a write in place of the file runs (in this program or another copy of it): its
// copy is then no sign of a kill.
bool inPlaceWriteRunning(const QString& path);

// Puts the copy's text (copyText, as read from it) into the file as a write in place does,
// the copy kept meanwhile serving as the whole copy of the new text, and then removes the
// copy and its record.
Result<> putBackInPlaceCopy(const QString& path, const QByteArray& copyText);

// Removes the copy and its record: the file holds the copy's text.
void dropInPlaceCopy(const QString& path);

// Keeps bytes under the first free numbered name beside the file's copy ("HASH-NAME.1",
// "HASH-NAME.2", ...), with the file's mode; never replaces a file. Gives the name.
Result<QString> keepNumbered(const QString& path, const QByteArray& bytes);

// Moves the file's copy to the first free numbered name beside it, never replacing a file
// and never to be removed by the program, and notes the name for the next opening of the
// file (takeKeptCopyNotes). Gives the name.
Result<QString> moveInPlaceCopyAside(const QString& path);

// The names the file's copies were moved to since the file was last opened; the note is
// forgotten, so that each is said once.
QStringList takeKeptCopyNotes(const QString& path);

// Removes the temporary files of writeAtomically that a program killed while it saved the
// file left behind (those no running save holds locked).
void removeStaleTemporariesOf(const QString& path);

// The same for many files: each folder is looked through once, at the first file of it, and
// what it holds is kept for the files after it. For one request that opens many files.
class StaleTemporarySweep {
public:
    StaleTemporarySweep();
    ~StaleTemporarySweep();
    StaleTemporarySweep(const StaleTemporarySweep&) = delete;
    StaleTemporarySweep& operator=(const StaleTemporarySweep&) = delete;

    void removeOf(const QString& path);

private:
    struct Folders;
    std::unique_ptr<Folders> folders_;
};

// At start-up: removes what killed saves left in "unfinished-saves/" that nobody holds locked
// (the temporary files of its copies, and records whose copy was never made). Copies are
// kept.
void removeStaleUnfinishedSaveFiles();

// True when the name exists as anything: a file, a folder, a symbolic link (dangling or not).
bool nameTaken(const QString& path);
// True for a taken name that leads to nothing: a symbolic link whose file is missing. Where a
// program asks before it replaces a file, it asks for such a name too.
bool danglingLink(const QString& path);

// Creates a new, empty file, exclusively: a name that exists as anything (a folder, a symbolic
// link, dangling or not) is taken and never followed. Gives Created, or Taken for a name that
// exists; any other failure names the file.
enum class Creation { Created, Taken };
Result<Creation> createExclusively(const QString& path);

// Copies a file over an existing one (safely). A new copy gets the mode, owner and group of
// the file it copies, so that a backup of a private file is as private. A failure names the
// file it is about: the one that cannot be read, or the one that cannot be written.
Result<> copy(const QString& from, const QString& to);

// Ordinary files (not folders, not hidden files) of a folder whose names match the wildcard
// pattern case-insensitively, in nameOrder. "*" stands for any
// run of characters and "?" for one; every other character stands for itself. "*.*" is
// every file, with or without a dot.
QStringList matchingFiles(const QString& folder, const QString& pattern);

// Whether a name typed by someone stands for the files its pattern matches: its file-name part
// holds "*" or "?" and the name itself does not exist. A name that exists is that file (or
// folder), whatever characters it holds.
bool typedPattern(const QString& path);

// The order in which a pattern's files are opened: by name ignoring letter case, then (names
// that differ only in case) by code point.
bool nameOrder(const QString& a, const QString& b);

// Two paths name the same file when their canonical forms are equal (or, for files that do
// not exist, their absolute forms).
bool samePath(const QString& a, const QString& b);

// A file's device and inode, links followed; nullopt when it cannot be looked at. Two paths
// whose identities differ are never the same path, so a comparison of many paths with one
// needs samePath only where the identities are equal or unknown.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const QString& path);

// Keeps a name taken from outside input a plain file name inside its folder: only the
// file-name part, with "/", NUL and control characters replaced by "_"; empty, "." or ".."
// become "_".
QString safeFileName(const QString& name);

// The roots of the mounted, ready volumes of this machine, each once.
QStringList mountedVolumeRoots();

// The file-name part of a path (after the last "/").
QString fileNamePart(const QString& path);
// The folder part of a path: up to the last "/", without it, except for the root "/".
QString folderPart(const QString& path);

// Splits bytes into lines ending at CR LF, CR or LF. A final line without a line end counts;
// an empty buffer has no lines. A callback that returns bool stops the split with false.
template <typename F> void forEachLine(const QByteArray& bytes, F&& f) {
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n')
            ++q;
        if constexpr (std::is_same_v<std::invoke_result_t<F&, const char*, const char*>, bool>) {
            if (!f(p, q))
                return;
        } else {
            f(p, q);
        }
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n')
            q += 2;
        else if (q < end)
            ++q;
        p = q;
    }
}

} // namespace kestrin::files
