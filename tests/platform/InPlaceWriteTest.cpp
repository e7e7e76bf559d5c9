// SPDX-License-Identifier: GPL-3.0-or-later
// A file in a folder where no file can be made is written over itself. Whatever instant the
// program is killed at, what is left must be the old file, the new one, or a file beside a
// whole copy of the new text in the program folder.
#include "platform/Files.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrin;

namespace {

QByteArray pattern(char first, qsizetype size) {
    QByteArray b;
    b.reserve(size);
    for (qsizetype i = 0; b.size() < size; ++i)
        b += QByteArray::number(i).rightJustified(7, first) + "  entry\r\n";
    b.truncate(size);
    return b;
}

// A read-only folder with one writable file, and the program folder, both the ordinary
// user's when the tests run as root.
struct ReadOnlyFolder {
    test::TempDir dir;
    QString folder = dir.file(QStringLiteral("ro"));
    QString target = folder + QStringLiteral("/cat.dat");
    QString home = dir.file(QStringLiteral("home"));

    ReadOnlyFolder() {
        QDir().mkpath(folder);
        QDir().mkpath(home);
        test::handToOrdinaryUser(home);
        test::handToOrdinaryUser(folder);
    }
    ~ReadOnlyFolder() { ::chmod(QFile::encodeName(folder).constData(), 0755); }

    // The target holds bytes again, and nothing else is left of a previous write.
    void reset(const QByteArray& bytes) {
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QFile::remove(target);
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        test::handToOrdinaryUser(home);
        test::handToOrdinaryUser(target);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    QString copy() const { return files::inPlaceCopyOf(target); }
};

// Starts writing bytes over the target in a child process (as the ordinary user); returns its
// id.
pid_t startWrite(const QString& target, const QByteArray& bytes) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(test::kOrdinaryGid) != 0 ||
             ::setuid(test::kOrdinaryUid) != 0))
            ::_exit(3);
        ::_exit(files::writeAtomically(target, bytes).ok() ? 0 : 1);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// What a kill left: empty when it is one of the sound outcomes, else what is wrong.
std::string judge(const ReadOnlyFolder& f, const QByteArray& before, const QByteArray& after) {
    const QByteArray now = f.dir.read(f.target);
    if (now == before || now == after)
        return {};
    const bool restorable = QFileInfo::exists(f.copy()) && f.dir.read(f.copy()) == after;
    if (restorable)
        return {};
    return "a file neither old nor new (" + std::to_string(now.size()) + " bytes, " +
           (now.contains('\0') ? "with" : "without") + " zero bytes) and " +
           (QFileInfo::exists(f.copy()) ? "a copy that is not the new text" : "no copy");
}

TEST(InPlaceWrite, AnUninterruptedWriteLeavesTheNewFileAndNoCopy) {
    ReadOnlyFolder f;
    f.reset(pattern('o', 5000));
    const QByteArray shorter = pattern('n', 3000);
    ASSERT_EQ(waitFor(startWrite(f.target, shorter)), 0);
    EXPECT_EQ(f.dir.read(f.target), shorter) << "cut to the new length";
    EXPECT_FALSE(QFileInfo::exists(f.copy()));
    EXPECT_EQ(QDir(f.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("cat.dat")});

    // Where no copy can be kept, the file is not touched.
    f.reset(pattern('o', 5000));
    ::chmod(QFile::encodeName(f.home).constData(), 0555);
    const pid_t pid = startWrite(f.target, shorter);
    EXPECT_EQ(WEXITSTATUS(waitFor(pid)), 1) << "the write is refused";
    EXPECT_EQ(f.dir.read(f.target), pattern('o', 5000));
    ::chmod(QFile::encodeName(f.home).constData(), 0755);
}

// The names of two files stand apart even when they share a name in different folders.
TEST(InPlaceWrite, TheCopyNamesItsFile) {
    test::TempDir dir;
    const QString a = dir.write(QStringLiteral("a/cat.dat"), "x");
    const QString b = dir.write(QStringLiteral("b/cat.dat"), "x");
    EXPECT_NE(files::inPlaceCopyOf(a), files::inPlaceCopyOf(b));
    EXPECT_TRUE(files::inPlaceCopyOf(a).endsWith(QStringLiteral("-cat.dat")));
    EXPECT_TRUE(files::inPlaceCopyOf(a).startsWith(files::programFolder()));
    EXPECT_EQ(files::inPlaceCopyOf(a),
              files::inPlaceCopyOf(dir.file(QStringLiteral("b/../a/cat.dat"))));
}

// Killed at random instants through the whole write, longer and shorter than the old file.
TEST(InPlaceWrite, AKillAtAnyInstantLeavesTheOldFileTheNewOneOrAWholeCopy) {
    ReadOnlyFolder f;
    const QByteArray old = pattern('o', 3 << 20);
    const QByteArray texts[] = {pattern('n', (3 << 20) + (1 << 19)), pattern('s', 2 << 20)};
    std::mt19937 random(20261221);
    for (const QByteArray& next : texts) {
        f.reset(old);
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(waitFor(startWrite(f.target, next)), 0);
        const qint64 whole = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
        std::uniform_int_distribution<qint64> instant(0, whole + whole / 5);
        int cut = 0;
        for (int round = 0; round < 30; ++round) {
            f.reset(old);
            const pid_t pid = startWrite(f.target, next);
            // Every other round aims at the overwriting itself: the kill comes once the
            // file's first bytes have changed.
            if (round % 2 == 1) {
                QFile watched(f.target);
                watched.open(QIODevice::ReadOnly);
                const QByteArray head = old.left(16);
                siginfo_t ended{};
                while (watched.seek(0) && watched.read(16) == head &&
                       ::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                       ended.si_pid == 0) {
                }
                ::usleep(useconds_t(instant(random) / 50));
            } else {
                ::usleep(useconds_t(instant(random)));
            }
            ::kill(pid, SIGKILL);
            waitFor(pid);
            const QByteArray now = f.dir.read(f.target);
            cut += now != old && now != next;
            const std::string wrong = judge(f, old, next);
            EXPECT_EQ(wrong, "") << "round " << round << " of " << next.size() << " bytes";
        }
        RecordProperty("cut" + std::to_string(next.size()), cut);
        RecordProperty("us" + std::to_string(next.size()), int(whole));
    }
}

} // namespace
