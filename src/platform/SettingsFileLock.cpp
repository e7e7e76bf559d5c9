// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsFileLock.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kestrin {

namespace {

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// What QLockFile writes into its lock file, so that an older copy of the program, which
// locks with it, can tell a living holder from a dead one: process id, the program's file
// name, host name, machine and boot ids, one a line.
QByteArray holderLines() {
    char exe[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const QByteArray program =
        n > 0 ? QFile::encodeName(QFileInfo(QFile::decodeName(QByteArray(exe, n))).fileName())
              : QByteArray();
    return QByteArray::number(qint64(::getpid())) + '\n' + program + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

void writeAll(int fd, const QByteArray& bytes) {
    [[maybe_unused]] const bool written = files::writeAll(fd, bytes); // the lock holds without them
}

} // namespace

SettingsFileLock::SettingsFileLock(QString path)
    : path_(std::move(path)), encoded_(QFile::encodeName(path_)) {}

SettingsFileLock::~SettingsFileLock() {
    unlock();
}

SettingsFileLock::Outcome SettingsFileLock::lock(int waitMs) {
    if (fd_ >= 0)
        return Outcome::Locked;
    error_.clear();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Never through a link, never blocking on something that is not a plain file.
        const int fd = ::open(encoded_.constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            error_ = systemError(errno);
            return Outcome::Failed;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            const int err = errno;
            ::close(fd);
            error_ = S_ISREG(held.st_mode)
                         ? systemError(err)
                         : QStringLiteral("ロックファイルがファイルではありません。");
            return Outcome::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us removes the file as it lets go: a lock on the file it
            // removed keeps nobody out.
            struct stat now {};
            if (::stat(encoded_.constData(), &now) == 0 && now.st_dev == held.st_dev &&
                now.st_ino == held.st_ino) {
                if (::ftruncate(fd, 0) == 0)
                    writeAll(fd, holderLines());
                fd_ = fd;
                return Outcome::Locked;
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK) {
            error_ = systemError(err);
            return Outcome::Failed;
        }
        if (Clock::now() >= until)
            return Outcome::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SettingsFileLock::unlock() {
    if (fd_ < 0)
        return;
    // Removed while still held, so that nobody takes a lock on a file about to go.
    ::unlink(encoded_.constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace kestrin
