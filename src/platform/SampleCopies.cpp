// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SampleCopies.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin::files {

namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of the bytes to fd; 0 or the error.
int writeAll(int fd, const QByteArray& bytes) {
    return files::writeAll(fd, bytes) ? 0 : errno;
}

// Writes the bytes to a file without a name in the copy's folder, synced, and then gives it
// the copy's name, which fails when the name is taken: no moment shows a part of the copy
// under its name, and a kill leaves nothing behind. Where the file system has no nameless
// files, a hidden one beside the copy stands in for it.
QString makeCopy(const QByteArray& bytes, const QString& copy) {
    const QByteArray target = QFile::encodeName(copy);
    const QByteArray folder = QFile::encodeName(folderPart(copy));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QByteArray hidden; // the stand-in's name, when there is one
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666 & ~mask);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        hidden = folder + "/." + QFile::encodeName(fileNamePart(copy)) + ".XXXXXX";
        fd = ::mkostemp(hidden.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return failureMessage(systemText(errno), copy);
    int error = writeAll(fd, bytes);
    if (error == 0 && (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (error == 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const int linked = hidden.isEmpty() ? ::linkat(AT_FDCWD, self.constData(), AT_FDCWD,
                                                       target.constData(), AT_SYMLINK_FOLLOW)
                                            : ::link(hidden.constData(), target.constData());
        if (linked != 0 && errno != EEXIST)
            error = errno;
    }
    if (!hidden.isEmpty())
        ::unlink(hidden.constData());
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : failureMessage(systemText(error), copy);
}

} // namespace

SampleCopies userSampleCopies(const QString& bundled, const QString& folder) {
    SampleCopies r;
    if (!QDir().mkpath(folder)) {
        r.error = failureMessage(QStringLiteral("フォルダを作れません。"), folder);
        return r;
    }
    const QString into = folder.endsWith(u'/') ? folder : folder + u'/';
    const QStringList names =
        QDir(bundled).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString copy = into + name;
        if (!nameTaken(copy)) {
            const Result<QByteArray> bytes = readAll(QDir(bundled).filePath(name));
            const QString error = bytes ? makeCopy(*bytes, copy) : bytes.message();
            if (!error.isEmpty() && r.error.isEmpty())
                r.error = error;
        }
        if (nameTaken(copy))
            r.paths << copy;
    }
    return r;
}

} // namespace kestrin::files
