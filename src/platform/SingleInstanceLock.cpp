// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

namespace {

// Every failing step of acquire() comes here, except a lock that another copy holds. The message
// names the file and the reason, and says that the program starts without the check.
InstanceLock unusable(const QString& path, const QString& why) {
    return {InstanceLock::State::Unusable,
            QStringLiteral("複数起動を確かめるためのロックファイル「%1」を使えません。\n%2\n"
                           "ほかに起動しているかどうかを確かめずに起動します。")
                .arg(path, why)};
}

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

SingleInstanceLock::SingleInstanceLock(QString path) : path_(std::move(path)) {}

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

// Does nothing when no lock is held, so the destructor may run after an explicit release().
void SingleInstanceLock::release() {
    if (fd_ >= 0)
        ::close(fd_); // the system drops the lock with the file
    fd_ = -1;
}

QString SingleInstanceLock::defaultPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/kestrin.lock");
    // The user id keeps the copies of different users apart in a shared temporary folder: id 1000
    // gives "kestrin-1000.lock".
    return QDir::tempPath() + QStringLiteral("/kestrin-") + QString::number(::getuid()) +
           QStringLiteral(".lock");
}

InstanceLock SingleInstanceLock::acquire() {
    // A second open() would make a separate open file, and its flock would clash with our own and
    // answer HeldByOther.
    if (fd_ >= 0)
        return {};
    // Never through a link, never blocking on something that is not a plain file.
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return unusable(path_, systemError(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        return unusable(path_, S_ISREG(st.st_mode) ? systemError(err)
                                                   : QStringLiteral("ファイルではありません。"));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may set errno itself.
        const int err = errno;
        ::close(fd);
        // With LOCK_NB this is the one error that means somebody holds the lock; the others mean
        // that locking itself did not work.
        if (err == EWOULDBLOCK)
            return {InstanceLock::State::HeldByOther, {}};
        return unusable(path_, systemError(err));
    }
    // Who holds it, for a person looking at the file; the lock itself is what counts.
    const QByteArray who = QByteArray::number(qint64(::getpid())) + "\nkestrin\n" +
                           QSysInfo::machineHostName().toUtf8() + '\n';
    // Done only with the lock in hand, so a copy that is turned away never wipes the holder's
    // text. A failure here is ignored.
    if (::ftruncate(fd, 0) == 0)
        (void)!::write(fd, who.constData(), size_t(who.size()));
    // The descriptor stays open from here on, because closing it would end the lock.
    fd_ = fd;
    return {};
}

} // namespace kestrin
