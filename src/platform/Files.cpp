// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin::files {

QString programFolder() {
    QString dir = qEnvironmentVariable("KESTRIN_HOME");
    if (dir.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        dir = data + QStringLiteral("/kestrin");
    }
    QDir().mkpath(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString installDataFolder() {
    const QString env = qEnvironmentVariable("KESTRIN_DATA");
    if (!env.isEmpty() && QFileInfo(env).isDir()) {
        const QString d = QFileInfo(env).canonicalFilePath();
        return d.endsWith(u'/') ? d : d + u'/';
    }
    return installDataFolderFor(QCoreApplication::instance()
                                    ? QCoreApplication::applicationDirPath()
                                    : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

QString installDataFolderFor(const QString& exeDir) {
    // The installed place first: a folder named data that happens to lie near an installed
    // program is not its data.
    const QString candidates[] = {
        exeDir + QStringLiteral("/" KESTRIN_DATA_FROM_BIN), exeDir + QStringLiteral("/data"),
        exeDir + QStringLiteral("/../data"), QStringLiteral(KESTRIN_SOURCE_DATA)};
    for (const QString& c : candidates) {
        if (QFileInfo(c).isDir()) {
            const QString d = QFileInfo(c).canonicalFilePath();
            return d.endsWith(u'/') ? d : d + u'/';
        }
    }
    return exeDir + u'/';
}

bool exists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool folderExists(const QString& path) {
    return QFileInfo(path).isDir();
}

qint64 size(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() ? fi.size() : -1;
}

Result<QByteArray> readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(f.errorString(), path);
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(f.errorString(), path);
    return bytes;
}

Result<> readInto(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Result<>::failure(f.errorString(), path);
    // A file may be longer by the time it is read than it said it was: read to its end.
    qsizetype have = 0;
    bytes.resize(std::max<qsizetype>(f.size(), 0) + 1);
    for (;;) {
        const qint64 got = f.read(bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            bytes.clear();
            return Result<>::failure(f.errorString(), path);
        }
        if (got == 0)
            break;
        have += qsizetype(got);
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
    }
    bytes.resize(have);
    return {};
}

QByteArray firstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line;
    char c;
    while (f.getChar(&c) && c != '\r' && c != '\n') {
        line.append(c);
        if (line.size() > (1 << 20))
            break;
    }
    return line;
}

QByteArray firstLineOf(const QByteArray& bytes) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return bytes.left(end);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// "." + the target's name + "."; the six random characters and the suffix follow. Names near
// the system's length limit are shortened so that the temporary name still fits.
QByteArray temporaryStem(const QByteArray& name) {
    return '.' + name.left(200) + '.';
}

constexpr size_t kRandomPart = 6;

// Whether a folder entry is a temporary file of writeAtomically, of any target.
bool isTemporary(const char* entry) {
    const size_t suffix = std::strlen(kTemporarySuffix);
    const size_t n = std::strlen(entry);
    return entry[0] == '.' && n > 2 + kRandomPart + suffix &&
           std::strcmp(entry + n - suffix, kTemporarySuffix) == 0;
}

// The stem of a temporary file's name: the name without its random part and its suffix.
QByteArray stemOf(const char* entry) {
    return QByteArray(entry,
                      qsizetype(std::strlen(entry) - kRandomPart - std::strlen(kTemporarySuffix)));
}

// A temporary file is locked while it is written, so one that can be locked is stale.
void removeIfStale(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(fd);
}

// The temporary files of a folder by their stems.
QHash<QByteArray, QList<QByteArray>> temporariesIn(const QByteArray& folder) {
    QHash<QByteArray, QList<QByteArray>> found;
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return found;
    while (const dirent* e = ::readdir(d))
        if (isTemporary(e->d_name))
            found[stemOf(e->d_name)] << QByteArray(e->d_name);
    ::closedir(d);
    return found;
}

void removeStaleTemporaries(const QByteArray& folder, const QByteArray& stem) {
    for (const QByteArray& name : temporariesIn(folder).value(stem))
        removeIfStale(folder + '/' + name);
}

// The folder of a target and its temporary files' stem, links followed.
struct TargetPlace {
    QByteArray folder;
    QByteArray stem;
};

TargetPlace placeOf(const QString& path) {
    QByteArray target = QFile::encodeName(path);
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (!resolved.isEmpty())
        target = QFile::encodeName(resolved);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    return {folder, temporaryStem(target.mid(slash + 1))};
}

// Creates and locks a new temporary file; -1 with errno set when none can be made.
int createTemporary(const QByteArray& folder, const QByteArray& stem, QByteArray* path) {
    const int suffix = int(std::strlen(kTemporarySuffix));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = folder + '/' + stem + "XXXXXX" + kTemporarySuffix;
        const int fd = ::mkostemps(name.data(), suffix, O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {};
        // Another program may have taken it for stale before it was locked: make another.
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        *path = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QByteArray& folder) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// What a file the program keeps for itself is made from: the given mode, owned by the
// program's user.
struct stat ownFile(mode_t mode) {
    struct stat model {};
    model.st_mode = S_IFREG | (mode & 0777);
    model.st_uid = ::geteuid();
    model.st_gid = ::getegid();
    return model;
}

// The names a write in place of one file keeps in "unfinished-saves/": its copy (the hash of
// the file's absolute path, "-" and its name), the record of the old size beside it, the note
// of the copies moved aside, and the numbered names those are moved to. The hash is followed
// by "." in the record's and the note's names, never by "-", so that neither is ever taken for
// another file's copy.
struct KeptNames {
    QString folder; // ends in "/"
    QString hash;
    QString name;

    QString copy() const { return folder + hash + u'-' + name; }
    QString record() const { return folder + hash + QStringLiteral(".size-") + name; }
    QString notes() const { return folder + hash + QStringLiteral(".kept-") + name; }
    QString numbered(int n) const { return copy() + u'.' + QString::number(n); }
};

QString keptFolder() {
    return programFolder() + QStringLiteral("unfinished-saves/");
}

KeptNames keptNames(const QString& path) {
    QFileInfo fi(path);
    QString absolute = fi.canonicalFilePath();
    if (absolute.isEmpty())
        absolute = QDir::cleanPath(fi.absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(20);
    // The name part as it is, shortened to what a file name may hold beside the hash.
    QString name = fileNamePart(absolute);
    while (QFile::encodeName(name).size() > 180)
        name.chop(1);
    return {keptFolder(), QString::fromLatin1(hash), name};
}

// Makes "unfinished-saves/", which holds the text of the user's catalogues, private to the
// user; one an older version made open to others is made private. 0, or the errno.
int makeKeptFolder() {
    const QByteArray dir = QFile::encodeName(keptFolder().chopped(1));
    if (::mkdir(dir.constData(), 0700) == 0) {
        syncFolder(QFile::encodeName(folderPart(keptFolder().chopped(1))));
        return 0;
    }
    if (errno != EEXIST)
        return errno;
    struct stat st {};
    if (::stat(dir.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::chmod(dir.constData(), 0700);
    return 0;
}

// The record of a write in place: the file's size before it, then the file's path.
QByteArray recordText(qint64 oldSize, const QByteArray& target) {
    return QByteArray::number(oldSize) + '\n' + target;
}

// Writes a record, private to the user; 0, or the errno.
int writeRecord(const QByteArray& name, const QByteArray& text) {
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = writeAll(fd, text) ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

QString cannotKeepCopy(const QString& copy) {
    return QStringLiteral("保存中の控え「%1」を作れません。\n").arg(copy);
}

enum class InPlace {
    Never,     // a folder in which no file can be made is an error
    NewCopy,   // write in place, with a whole copy of the new text kept first
    ReuseCopy, // write in place the text of the copy kept for the file, which stays its copy
};

QString writeReplacing(const QString& path, const QByteArray& bytes, const struct stat* model,
                       InPlace inPlace);

// Writing over the file itself, for a folder in which no file can be made. A kill at any
// instant leaves the old file, the new one, or a file cut short beside a whole copy of the new
// text in the program folder, which the next open offers to put back.
QString writeInPlace(const QByteArray& target, const QByteArray& bytes, bool reuseCopy) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errorText(errno);
    // Locked while it is written, so that an open meanwhile does not take the copy for one
    // left by a kill (and two writes of the file take turns).
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return errorText(error);
    }
    const KeptNames kept = keptNames(QFile::decodeName(target));
    const QString copy = kept.copy();
    if (const int error = makeKeptFolder()) {
        ::close(fd);
        return cannotKeepCopy(copy) + errorText(error);
    }
    // A copy that another write left is the only whole text of that write: it is never
    // written over.
    const bool copyKept = nameTaken(copy);
    if (copyKept && !reuseCopy) {
        ::close(fd);
        return QStringLiteral("中断された保存の控え「%1」が残っているため、上書きしません。")
            .arg(copy);
    }
    reuseCopy = copyKept;
    // The old size goes first, so that no copy is ever without it. It is written by one
    // write and not synced: a kill cannot cut it, and a record that a crash of the system
    // empties reads as none, which only makes the next opening ask with No the default.
    const QByteArray recordName = QFile::encodeName(kept.record());
    if (const int error = writeRecord(recordName, recordText(st.st_size, target))) {
        ::close(fd);
        return cannotKeepCopy(copy) + errorText(error);
    }
    const QByteArray copyName = QFile::encodeName(copy);
    if (!reuseCopy) {
        const struct stat likeTheFile = ownFile(st.st_mode);
        if (const QString error = writeReplacing(copy, bytes, &likeTheFile, InPlace::Never);
            !error.isEmpty()) {
            ::close(fd);
            ::unlink(recordName.constData());
            return cannotKeepCopy(copy) + error;
        }
    }
    // The room is taken before the first byte is overwritten, so that a full disk leaves the
    // old file whole instead of the new one's head. It is taken beyond the file's end without
    // moving the end: a kill before the write leaves the old file as it was, not followed by
    // zero bytes.
    if (st.st_size < off_t(bytes.size())) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
            const int error = errno;
            ::close(fd);
            if (!reuseCopy) {
                ::unlink(copyName.constData());
                ::unlink(recordName.constData());
            }
            return errorText(error);
        }
    }
    int error = 0;
    if (!writeAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error)
        return errorText(error) +
               QStringLiteral("\n保存しようとした内容は「%1」にあります。").arg(copy);
    ::unlink(copyName.constData());
    ::unlink(recordName.constData());
    return QString();
}

// The temporary file of a write of target, made and locked, with the mode and owner of the
// file it is to replace.
struct Temporary {
    QByteArray target; // links followed
    QByteArray folder;
    QByteArray path;
    int fd = -1;
};

// Makes the temporary file of a write of path; a new file takes its mode, owner and group
// from model when one is given. On failure the error text, and *createError the errno of a
// temporary file that could not be made (0 for any other failure); *existing tells whether
// the target exists as an ordinary file.
QString makeTemporary(const QString& path, const struct stat* model, Temporary& t, int* createError,
                      bool* existingFile) {
    *createError = 0;
    *existingFile = false;
    QByteArray target = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty())
            target = QFile::encodeName(resolved);
    }
    const bool existing = ::stat(target.constData(), &st) == 0;
    if (existing && S_ISDIR(st.st_mode))
        return errorText(EISDIR);
    *existingFile = existing && S_ISREG(st.st_mode);
    if (!existing && model)
        st = *model;

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    const QByteArray stem = temporaryStem(target.mid(slash + 1));
    removeStaleTemporaries(folder, stem);
    t.target = target;
    t.folder = folder;

    QByteArray temporary;
    const int fd = createTemporary(folder, stem, &temporary);
    if (fd < 0) {
        *createError = errno;
        return errorText(errno);
    }
    if (existing || model) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }
    t.path = temporary;
    t.fd = fd;
    return QString();
}

// The temporary file synced and renamed over its target; on failure it is removed. Closes it
// either way.
int syncAndRename(Temporary& t) {
    int error = 0;
    if (::fsync(t.fd) != 0 || ::rename(t.path.constData(), t.target.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(t.path.constData());
    ::close(t.fd);
    t.fd = -1;
    return error;
}

// writeAtomically; a new file takes its mode, owner and group from model when one is given.
QString writeReplacing(const QString& path, const QByteArray& bytes, const struct stat* model,
                       InPlace inPlace) {
    Temporary t;
    int createError = 0;
    bool existingFile = false;
    if (const QString error = makeTemporary(path, model, t, &createError, &existingFile);
        !error.isEmpty()) {
        if ((createError == EACCES || createError == EPERM) && existingFile &&
            inPlace != InPlace::Never)
            return writeInPlace(t.target, bytes, inPlace == InPlace::ReuseCopy);
        return error;
    }
    if (!writeAll(t.fd, bytes)) {
        const int error = errno;
        ::unlink(t.path.constData());
        ::close(t.fd);
        return errorText(error);
    }
    if (const int error = syncAndRename(t))
        return errorText(error);
    syncFolder(t.folder);
    return QString();
}

// Gives the file at from a numbered name beside the copy in kept, the first one free,
// without ever replacing a file: a hard link, where the file system has them (*moved false),
// else a rename that replaces nothing (*moved true). A numbered name that already is this
// very file (a move cut short by a kill) is taken again.
Result<QString> linkNumbered(const QByteArray& from, const KeptNames& kept, bool* moved) {
    struct stat source {};
    if (::stat(from.constData(), &source) != 0)
        return Result<QString>::failure(errorText(errno), QFile::decodeName(from));
    for (int n = 1; n < 100000; ++n) {
        const QString name = kept.numbered(n);
        const QByteArray to = QFile::encodeName(name);
        *moved = false;
        int result = ::link(from.constData(), to.constData());
        if (result != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK)) {
            *moved = true;
            result =
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        }
        if (result == 0)
            return name;
        if (errno != EEXIST)
            return Result<QString>::failure(errorText(errno), name);
        struct stat taken {};
        if (::stat(to.constData(), &taken) == 0 && taken.st_dev == source.st_dev &&
            taken.st_ino == source.st_ino) {
            *moved = false;
            return name;
        }
    }
    return Result<QString>::failure(errorText(EEXIST), kept.copy());
}

} // namespace

Result<> writeAtomically(const QString& path, const QByteArray& bytes) {
    const QString error = writeReplacing(path, bytes, nullptr, InPlace::NewCopy);
    return error.isEmpty() ? Result<>() : Result<>::failure(error, path);
}

struct StagedWrite::File {
    Temporary temporary;
};

StagedWrite::StagedWrite() = default;
StagedWrite::StagedWrite(StagedWrite&&) noexcept = default;
StagedWrite& StagedWrite::operator=(StagedWrite&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        path_ = std::move(other.path_);
    }
    return *this;
}
StagedWrite::~StagedWrite() {
    discard();
}

void StagedWrite::discard() {
    if (file_ && file_->temporary.fd >= 0) {
        ::unlink(file_->temporary.path.constData());
        ::close(file_->temporary.fd);
    }
    file_.reset();
}

bool StagedWrite::stage(const QString& path, const QByteArray& bytes) {
    discard();
    auto file = std::make_unique<File>();
    int createError = 0;
    bool existingFile = false;
    if (!makeTemporary(path, nullptr, file->temporary, &createError, &existingFile).isEmpty())
        return false;
    file_ = std::move(file);
    path_ = path;
    if (!writeAll(file_->temporary.fd, bytes)) {
        discard();
        return false;
    }
    return true;
}

Result<> StagedWrite::commit() {
    if (!file_ || file_->temporary.fd < 0)
        return Result<>::failure(errorText(EBADF), path_);
    if (const int error = syncAndRename(file_->temporary))
        return Result<>::failure(errorText(error), path_);
    return Result<>();
}

QByteArray StagedWrite::folder() const {
    return file_ ? file_->temporary.folder : QByteArray();
}

void syncFolders(const std::vector<QByteArray>& folders) {
    std::vector<QByteArray> done;
    for (const QByteArray& f : folders) {
        if (f.isEmpty() || std::find(done.begin(), done.end(), f) != done.end())
            continue;
        done.push_back(f);
        syncFolder(f);
    }
}

QString inPlaceCopyOf(const QString& path) {
    return keptNames(path).copy();
}

QString inPlaceRecordOf(const QString& path) {
    return keptNames(path).record();
}

std::optional<qint64> inPlaceOldSize(const QString& path) {
    const Result<QByteArray> record = readAll(keptNames(path).record());
    if (!record)
        return std::nullopt;
    // A whole record has its line end and a path after it.
    const qsizetype end = record->indexOf('\n');
    if (end < 0 || end + 1 >= record->size())
        return std::nullopt;
    bool ok = false;
    const qint64 size = record->left(end).toLongLong(&ok);
    return ok && size >= 0 ? std::optional<qint64>(size) : std::nullopt;
}

bool cutShortBy(const QByteArray& file, const QByteArray& copy, qint64 oldSize) {
    // The write goes from the first byte on; the old file's bytes beyond the written ones are
    // not known, only how many there were. A file of the old size is a write stopped at some
    // k not past it; a longer one is the copy's head alone, the write having passed the old
    // end.
    if (file.size() < oldSize)
        return false;
    if (file.size() == oldSize)
        return true;
    return copy.startsWith(file);
}

bool inPlaceWriteRunning(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return running;
}

Result<> putBackInPlaceCopy(const QString& path, const QByteArray& copyText) {
    const QString error = writeReplacing(path, copyText, nullptr, InPlace::ReuseCopy);
    if (!error.isEmpty())
        return Result<>::failure(error, path);
    dropInPlaceCopy(path);
    return {};
}

void dropInPlaceCopy(const QString& path) {
    const KeptNames kept = keptNames(path);
    ::unlink(QFile::encodeName(kept.copy()).constData());
    ::unlink(QFile::encodeName(kept.record()).constData());
}

Result<QString> keepNumbered(const QString& path, const QByteArray& bytes) {
    const KeptNames kept = keptNames(path);
    struct stat file {};
    const mode_t mode =
        ::stat(QFile::encodeName(path).constData(), &file) == 0 ? file.st_mode : mode_t(0600);
    if (const int error = makeKeptFolder())
        return Result<QString>::failure(errorText(error), kept.folder);
    const QByteArray folder = QFile::encodeName(kept.folder.chopped(1));
    QByteArray temporary;
    const int fd = createTemporary(
        folder, temporaryStem(QFile::encodeName(fileNamePart(kept.copy()))), &temporary);
    if (fd < 0)
        return Result<QString>::failure(errorText(errno), kept.folder);
    ::fchmod(fd, mode & 0777);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        ::close(fd);
        return Result<QString>::failure(errorText(error), kept.folder);
    }
    bool moved = false;
    Result<QString> name = linkNumbered(temporary, kept, &moved);
    if (!moved)
        ::unlink(temporary.constData());
    ::close(fd);
    syncFolder(folder);
    return name;
}

Result<QString> moveInPlaceCopyAside(const QString& path) {
    const KeptNames kept = keptNames(path);
    const QByteArray copy = QFile::encodeName(kept.copy());
    bool moved = false;
    Result<QString> name = linkNumbered(copy, kept, &moved);
    if (!name)
        return name;
    // Noted before the copy goes: a kill in between leaves the copy, which the next open
    // asks about again, never a moved copy nobody is told of.
    QByteArray notes;
    if (const Result<QByteArray> before = readAll(kept.notes()))
        notes = *before;
    notes += QFile::encodeName(*name) + '\n';
    const struct stat privateFile = ownFile(0600);
    static_cast<void>(writeReplacing(kept.notes(), notes, &privateFile, InPlace::Never));
    if (!moved)
        ::unlink(copy.constData());
    ::unlink(QFile::encodeName(kept.record()).constData());
    syncFolder(QFile::encodeName(kept.folder.chopped(1)));
    return name;
}

QStringList takeKeptCopyNotes(const QString& path) {
    const QString notes = keptNames(path).notes();
    const Result<QByteArray> text = readAll(notes);
    if (!text)
        return {};
    QStringList names;
    for (const QByteArray& line : text->split('\n'))
        if (!line.isEmpty())
            names << QFile::decodeName(line);
    names.removeDuplicates();
    QFile::remove(notes);
    return names;
}

void removeStaleTemporariesOf(const QString& path) {
    const TargetPlace place = placeOf(path);
    removeStaleTemporaries(place.folder, place.stem);
}

struct StaleTemporarySweep::Folders {
    QHash<QByteArray, QHash<QByteArray, QList<QByteArray>>> byFolder;
};

StaleTemporarySweep::StaleTemporarySweep() : folders_(std::make_unique<Folders>()) {}

StaleTemporarySweep::~StaleTemporarySweep() = default;

void StaleTemporarySweep::removeOf(const QString& path) {
    const TargetPlace place = placeOf(path);
    auto folder = folders_->byFolder.find(place.folder);
    if (folder == folders_->byFolder.end())
        folder = folders_->byFolder.insert(place.folder, temporariesIn(place.folder));
    for (const QByteArray& name : folder->take(place.stem))
        removeIfStale(place.folder + '/' + name);
}

void removeStaleUnfinishedSaveFiles() {
    const QByteArray folder = QFile::encodeName(keptFolder().chopped(1));
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return;
    QList<QByteArray> temporaries, records;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (isTemporary(e->d_name))
            temporaries << name;
        else if (name.size() > 26 && name.at(20) == '.' && name.mid(21, 5) == "size-")
            records << name;
    }
    ::closedir(d);
    for (const QByteArray& name : temporaries)
        removeIfStale(folder + '/' + name);
    // A record whose copy was never made (a write killed in between), unless a write of its
    // file is running: the file's lock is held while the record goes, so that no write can
    // begin meanwhile and lose its new record.
    for (const QByteArray& name : records) {
        const QByteArray path = folder + '/' + name;
        const QByteArray copy = folder + '/' + name.left(20) + '-' + name.mid(26);
        if (nameTaken(QFile::decodeName(copy)))
            continue;
        const Result<QByteArray> record = readAll(QFile::decodeName(path));
        if (!record)
            continue;
        const qsizetype end = record->indexOf('\n');
        const QByteArray target = end < 0 ? QByteArray() : record->mid(end + 1);
        const int fd =
            target.isEmpty() ? -1 : ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        ::unlink(path.constData());
        if (fd >= 0)
            ::close(fd);
    }
}

bool nameTaken(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool danglingLink(const QString& path) {
    struct stat st {};
    return nameTaken(path) && ::stat(QFile::encodeName(path).constData(), &st) != 0;
}

Result<Creation> createExclusively(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Creation::Taken;
        return Result<Creation>::failure(errorText(error), path);
    }
    ::close(fd);
    return Creation::Created;
}

Result<> copy(const QString& from, const QString& to) {
    const Result<QByteArray> bytes = readAll(from);
    if (!bytes)
        return Result<>::failure(bytes.error(), from);
    struct stat source {};
    const bool known = ::stat(QFile::encodeName(from).constData(), &source) == 0;
    const QString error = writeReplacing(to, *bytes, known ? &source : nullptr, InPlace::NewCopy);
    return error.isEmpty() ? Result<>() : Result<>::failure(error, to);
}

QStringList matchingFiles(const QString& folder, const QString& pattern) {
    QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    // "*.*" has always meant every file, also one without a dot (capture logs often have
    // none).
    const QString wanted = pattern == u"*.*" ? QStringLiteral("*") : pattern;
    QString re;
    qsizetype literal = 0; // start of the run of plain characters before i
    for (qsizetype i = 0; i <= wanted.size(); ++i) {
        if (i < wanted.size() && wanted[i] != u'*' && wanted[i] != u'?')
            continue;
        re += QRegularExpression::escape(wanted.mid(literal, i - literal));
        if (i < wanted.size())
            re += wanted[i] == u'*' ? QStringLiteral(".*") : QStringLiteral(".");
        literal = i + 1;
    }
    const QRegularExpression match(QRegularExpression::anchoredPattern(re),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& n : names)
        if (match.match(n).hasMatch())
            out << n;
    std::sort(out.begin(), out.end(), nameOrder);
    return out;
}

bool typedPattern(const QString& path) {
    const QString name = fileNamePart(path);
    return (name.contains(u'*') || name.contains(u'?')) && !nameTaken(path);
}

bool nameOrder(const QString& a, const QString& b) {
    const auto byCodePoint = [](const QString& x, const QString& y) {
        const QList<uint> ux = x.toUcs4(), uy = y.toUcs4();
        return std::lexicographical_compare(ux.cbegin(), ux.cend(), uy.cbegin(), uy.cend());
    };
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    if (fa != fb)
        return byCodePoint(fa, fb);
    return byCodePoint(a, b);
}

bool samePath(const QString& a, const QString& b) {
    QFileInfo fa(a), fb(b);
    QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino)};
}

QString safeFileName(const QString& name) {
    QString n = fileNamePart(name);
    for (QChar& c : n)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/')
            c = u'_';
    if (n.isEmpty() || n == u"." || n == u"..")
        return QStringLiteral("_");
    return n;
}

QStringList mountedVolumeRoots() {
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            roots << v.rootPath();
    roots.removeDuplicates();
    return roots;
}

QString fileNamePart(const QString& path) {
    qsizetype i = path.lastIndexOf(u'/');
    return i < 0 ? path : path.mid(i + 1);
}

QString folderPart(const QString& path) {
    qsizetype i = path.lastIndexOf(u'/');
    if (i < 0)
        return QString();
    if (i == 0)
        return QStringLiteral("/");
    return path.left(i);
}

} // namespace kestrin::files
