// SPDX-License-Identifier: GPL-3.0-or-later
// The full disk that the write tests stand on: a child's own small tmpfs, also where "/" is no
// mount point (a chroot), and never seen outside the child.
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {
namespace {

const QString kSkip = QStringLiteral("skip: ");

QString failed(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

bool writeText(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Root of a mount namespace of its own (in a user namespace of its own for an ordinary user).
QString becomeRootOfANamespace() {
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0 ? QString() : failed("unshare(CLONE_NEWNS)");
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        const int err = errno;
        const QString why = kSkip + failed("unshare(CLONE_NEWUSER)");
        return why + test::userNamespaceRefusal(err);
    }
    writeText("/proc/self/setgroups", "deny");
    if (!writeText("/proc/self/uid_map", "0 " + uid + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + gid + " 1"))
        return failed("user namespace maps");
    return QString();
}

bool isMountPoint(const char* path) {
    struct stat at {};
    struct stat above {};
    const QByteArray parent = QByteArray(path) + "/..";
    return ::stat(path, &at) == 0 && ::stat(parent.constData(), &above) == 0 &&
           at.st_dev != above.st_dev;
}

// A chroot whose "/" is a folder inside a shared mount, as on a host whose root is shared: a
// mount a child makes under it without making its namespace private first would show here
// too. The child gets its full disk inside the chroot and leaves nothing mounted behind.
QString fullDiskInAChroot(const QString& host) {
    if (const QString problem = becomeRootOfANamespace(); !problem.isEmpty())
        return problem;
    const QByteArray hostPath = QFile::encodeName(host);
    if (const QString problem = test::makeMountsPrivate(host); !problem.isEmpty())
        return problem;
    QDir().mkpath(host);
    if (::mount("tmpfs", hostPath.constData(), "tmpfs", 0, "size=1m") != 0 ||
        ::mount(nullptr, hostPath.constData(), nullptr, MS_SHARED, nullptr) != 0)
        return failed("the host's mount");
    QDir().mkpath(host + QStringLiteral("/root/t"));
    if (::chroot((hostPath + "/root").constData()) != 0 || ::chdir("/") != 0)
        return failed("chroot");

    test::ChildSetup setup;
    setup.tmpfsKiB = 8;
    setup.tmpfsAt = QStringLiteral("/t/full");
    const test::ChildVerdict verdict = test::runInChild(setup, [] {
        const int fd = ::open("/t/full/fill", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return failed("open");
        const QByteArray block(4096, 'f');
        for (int i = 0; i < 64; ++i)
            if (::write(fd, block.constData(), size_t(block.size())) < 0)
                return errno == ENOSPC ? QString() : failed("write");
        return QStringLiteral("64 KiB went onto a disk of 8 KiB");
    });
    if (verdict.skipped || !verdict.text.isEmpty())
        return verdict.text;
    if (isMountPoint("/t/full"))
        return QStringLiteral("the child's disk is still mounted outside it");
    return QString();
}

TEST(FullDiskChild, StandsInAChrootWhoseRootIsNoMountPointAndStaysInTheChild) {
    test::TempDir dir;
    const QString host = dir.file(QStringLiteral("host"));
    const test::ChildVerdict verdict =
        test::runInChild(test::ChildSetup{}, [&] { return fullDiskInAChroot(host); });
    if (verdict.text.startsWith(kSkip))
        GTEST_SKIP() << "not possible here: " << verdict.text.mid(kSkip.size()).toStdString();
    EXPECT_TRUE(verdict.text.isEmpty()) << verdict.text.toStdString();
}

} // namespace
} // namespace kestrin
