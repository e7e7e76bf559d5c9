// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all bytes at the file's offset; false with errno set when the system refuses.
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

// "." + the target's name + "."; the six random characters and the suffix follow. Names near
// the system's length limit are shortened so that the temporary name still fits.
QByteArray temporaryStem(const QByteArray& name) {
    return '.' + name.left(200) + '.';
}

bool isTemporaryOf(const char* entry, const QByteArray& stem) {
    const size_t suffix = std::strlen(kTemporarySuffix);
    const size_t n = std::strlen(entry);
    return n == size_t(stem.size()) + 6 + suffix &&
           std::strncmp(entry, stem.constData(), size_t(stem.size())) == 0 &&
           std::strcmp(entry + n - suffix, kTemporarySuffix) == 0;
}

// A temporary file is locked while it is written, so one that can be locked is stale.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& stem) {
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        if (!isTemporaryOf(e->d_name, stem))
            continue;
        const QByteArray path = folder + '/' + e->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(d);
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

QString writeReplacing(const QString& path, const QByteArray& bytes, const struct stat* model,
                       bool mayWriteInPlace);

// Writing over the file itself, for a folder in which no file can be made. A kill at any
// instant leaves the old file, the new one, or a file cut short beside a whole copy of the new
// text in the program folder, which the next open offers to put back.
QString writeInPlace(const QByteArray& target, const QByteArray& bytes) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errorText(errno);
    // Locked while it is written, so that an open meanwhile does not take the copy for one
    // left by a kill (and two writes of the file take turns).
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    const QString copy = inPlaceCopyOf(QFile::decodeName(target));
    QDir().mkpath(folderPart(copy));
    if (const QString error = writeReplacing(copy, bytes, nullptr, false); !error.isEmpty()) {
        ::close(fd);
        return QStringLiteral("保存中の控え「%1」を作れません。\n").arg(copy) + error;
    }
    const QByteArray copyName = QFile::encodeName(copy);
    // The room is taken before the first byte is overwritten, so that a full disk leaves the
    // old file whole instead of the new one's head. It is taken beyond the file's end without
    // moving the end: a kill before the write leaves the old file as it was, not followed by
    // zero bytes.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size < off_t(bytes.size())) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
            const int error = errno;
            ::close(fd);
            ::unlink(copyName.constData());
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

void syncFolder(const QByteArray& folder) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
// Without mayWriteInPlace a folder in which no file can be made is an error.
QString writeReplacing(const QString& path, const QByteArray& bytes, const struct stat* model,
                       bool mayWriteInPlace) {
    Temporary t;
    int createError = 0;
    bool existingFile = false;
    if (const QString error = makeTemporary(path, model, t, &createError, &existingFile);
        !error.isEmpty()) {
        if ((createError == EACCES || createError == EPERM) && existingFile && mayWriteInPlace)
            return writeInPlace(t.target, bytes);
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

} // namespace

Result<> writeAtomically(const QString& path, const QByteArray& bytes) {
    const QString error = writeReplacing(path, bytes, nullptr, true);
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
    return programFolder() + QStringLiteral("unfinished-saves/") + QString::fromLatin1(hash) +
           u'-' + name;
}

bool inPlaceWriteRunning(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return running;
}

void removeStaleTemporariesOf(const QString& path) {
    QByteArray target = QFile::encodeName(path);
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (!resolved.isEmpty())
        target = QFile::encodeName(resolved);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    removeStaleTemporaries(folder, temporaryStem(target.mid(slash + 1)));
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
    const QString error = writeReplacing(to, *bytes, known ? &source : nullptr, true);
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
