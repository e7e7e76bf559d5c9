// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrin::test {

namespace {

// write() may take only part of the bytes, so this goes on from where it stopped. On an error it
// gives up silently, and the parent sees a short or empty report.
void writeAllTo(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
}

// The kernel takes an id map in a single write, so a short write counts as failure and is not
// continued.
bool writeProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Reads errno, so call it straight after the call that failed.
QString systemError(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// Gives up every capability of the process: those a new user namespace grants would let it
// past the permissions of its own files, as root.
bool dropCapabilities() {
    // Version 3 splits each set over two 32-bit words, hence the array; all zero clears the
    // effective, permitted and inheritable sets.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

bool sameFile(const char* a, const char* b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The child's setup; an empty text when it is done.
QString setUp(const ChildSetup& setup) {
    const bool root = ::geteuid() == 0;
    if (setup.tmpfsKiB > 0) {
        if (root) {
            if (::unshare(CLONE_NEWNS) != 0)
                return systemError("unshare(CLONE_NEWNS)");
        } else {
            // An ordinary user mounts in a user namespace of its own, where it keeps its own
            // user and group ids; the namespace's capabilities go once the mount stands.
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                const int err = errno;
                const QString why = systemError("unshare(CLONE_NEWUSER)");
                return why + userNamespaceRefusal(err);
            }
            writeProcFile("/proc/self/setgroups", "deny");
            if (!writeProcFile("/proc/self/uid_map",
                               QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
                !writeProcFile("/proc/self/gid_map",
                               QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
                return systemError("user namespace maps");
        }
        if (root) {
            if (const QString problem = makeMountsPrivate(setup.tmpfsAt); !problem.isEmpty())
                return problem;
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return systemError("mount --make-rprivate /");
        }
        QDir().mkpath(setup.tmpfsAt);
        const QByteArray options = "size=" + QByteArray::number(setup.tmpfsKiB) + "k";
        if (::mount("tmpfs", QFile::encodeName(setup.tmpfsAt).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, options.constData()) != 0)
            return systemError("mount tmpfs");
        if (!root && !dropCapabilities())
            return systemError("capset");
    }
    if (setup.asOrdinaryUser && root) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGid) != 0 ||
            ::setuid(kOrdinaryUid) != 0)
            return systemError("setuid");
    }
    return QString();
}

} // namespace

bool inChroot() {
    struct stat ours {};
    struct stat first {};
    if (::stat("/", &ours) == 0 && ::stat("/proc/1/root", &first) == 0)
        return ours.st_dev != first.st_dev || ours.st_ino != first.st_ino;
    // Not allowed to look at the first process's: then "/" is no mount point of ours.
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : mounts.readAll().split('\n'))
        if (line.split(' ').value(4) == "/")
            return false;
    return true;
}

QString userNamespaceRefusal(int err) {
    if (err != EPERM || !inChroot())
        return QString();
    return QStringLiteral(" (the kernel makes no user namespace for a process in a chroot, and "
                          "only root can mount without one)");
}

// In a chroot "/" is a folder, whose mount cannot be named from inside: the process steps out
// to its namespace's root (a root set below the current folder lets ".." climb past it),
// makes the namespace private from there and goes back into the chroot and its own folder.
QString makeMountsPrivate(const QString& scratch) {
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        return QString();
    if (errno != EINVAL)
        return systemError("mount --make-rprivate /");
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int cwd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0 || cwd < 0)
        return systemError("open /");
    QDir().mkpath(scratch);
    if (::chdir("/") != 0 || ::chroot(QFile::encodeName(scratch).constData()) != 0)
        return systemError("chroot");
    for (int up = 0; up < 4096 && !sameFile(".", ".."); ++up)
        if (::chdir("..") != 0)
            return systemError("chdir ..");
    QString problem;
    if (::chroot(".") != 0)
        problem = systemError("chroot to the namespace's root");
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        problem = systemError("mount --make-rprivate / of the namespace");
    if (::fchdir(root) != 0 || ::chroot(".") != 0 || ::fchdir(cwd) != 0)
        return systemError("back into the chroot");
    ::close(root);
    ::close(cwd);
    return problem;
}

ChildVerdict runInChild(const ChildSetup& setup, const std::function<QString()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, systemError("pipe")};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {false, systemError("fork")};
    }
    if (pid == 0) {
        ::close(fds[0]);
        const QString problem = setUp(setup);
        if (!problem.isEmpty()) {
            writeAllTo(fds[1], "S" + problem.toUtf8());
        } else {
            const QString failures = body();
            writeAllTo(fds[1], (failures.isEmpty() ? "P" : "F") + failures.toUtf8());
        }
        // No destructors: the parent's objects (its temporary folders) belong to the parent.
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray report;
    char buffer[4096];
    // read() reports the end once every write end is closed, which is why the parent has closed
    // its own.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Even a pass sends its letter, so an empty report means the child died before it could
    // answer.
    if (!WIFEXITED(status) || report.isEmpty())
        return {false,
                QStringLiteral("the child process ended abnormally (status %1)").arg(status)};
    const QString text = QString::fromUtf8(report.mid(1));
    if (report[0] == 'S')
        return {true, QStringLiteral("not possible here: ") + text};
    return {false, report[0] == 'P' ? QString() : text};
}

void handToOrdinaryUser(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat st {};
    // Adds search permission and keeps the other bits: 0700 becomes 0711, which lets others
    // through but not list the folder.
    if (::stat(folder.constData(), &st) == 0)
        ::chmod(folder.constData(), (st.st_mode & 07777) | 0111);
    if (::geteuid() == 0)
        ::lchown(QFile::encodeName(path).constData(), kOrdinaryUid, kOrdinaryGid);
}

} // namespace kestrin::test
