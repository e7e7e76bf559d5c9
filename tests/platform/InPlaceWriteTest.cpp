// SPDX-License-Identifier: GPL-3.0-or-later
// A file in a folder where no file can be made is written over itself. Whatever instant the
// program is killed at, what is left must be the old file, the new one, or a file beside a
// whole copy of the new text in the program folder.
#include "platform/Files.h"

#include "SystemCallLog.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <random>
#include <sys/file.h>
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

QByteArray canonical(const QString& path) {
    return QFile::encodeName(QFileInfo(path).canonicalFilePath());
}

// Every writer of a file: whatever it writes is synced before its rename, and the folder it
// goes into after the rename, so that no crash leaves a name with nothing whole behind it.
TEST(SaveOrder, EveryFileIsSyncedBeforeItsRenameAndItsFolderAfter) {
    test::TempDir dir;
    const QString existing = dir.write(QStringLiteral("old.dat"), "old");
    const QString source = dir.write(QStringLiteral("source.dat"), "source");
    const struct {
        const char* what;
        std::function<bool()> write;
    } writers[] = {
        {"a new file",
         [&] { return files::writeAtomically(dir.file(QStringLiteral("new.dat")), "new").ok(); }},
        {"over a file", [&] { return files::writeAtomically(existing, "newer").ok(); }},
        {"a copy", [&] { return files::copy(source, dir.file(QStringLiteral("copy.dat"))).ok(); }},
        {"two files staged, then committed together",
         [&] {
             files::StagedWrite a, b;
             if (!a.stage(dir.file(QStringLiteral("a.dat")), "a") || !b.stage(existing, "staged"))
                 return false;
             const bool written = a.commit().ok() && b.commit().ok();
             files::syncFolders({a.folder(), b.folder()});
             return written;
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        test::SystemCallLog log;
        ASSERT_TRUE(w.write());
        const auto renames = std::count_if(log.calls().begin(), log.calls().end(), [](auto& c) {
            return c.kind == test::SystemCall::Kind::Rename;
        });
        EXPECT_GE(renames, 1);
        EXPECT_EQ(test::renameOrderFaults(log.calls()), "");
    }
}

// In place: the record of the old size is there before the copy, the copy (with the
// file's mode, in a folder private to the user) before the file is touched, and the file is
// synced before the copy goes - also when the copy a cut save left is put back.
TEST(InPlaceWrite, TheFileIsSyncedBeforeItsCopyGoesAndTheCopyIsAsPrivateAsTheFile) {
    ReadOnlyFolder f;
    f.reset(pattern('o', 5000));
    ::chmod(QFile::encodeName(f.folder).constData(), 0755);
    ::chmod(QFile::encodeName(f.target).constData(), 0600);
    ::chmod(QFile::encodeName(f.folder).constData(), 0555);
    test::ChildSetup setup;
    setup.asOrdinaryUser = true;
    const auto body = [&] {
        test::ChildChecks c;
        for (int round = 0; round < 2; ++round) {
            const bool putBack = round == 1;
            const QString what = putBack ? QStringLiteral("put back: ") : QString();
            const QByteArray next = pattern(putBack ? 'p' : 'n', 7000);
            if (putBack) {
                QDir().mkpath(files::folderPart(f.copy()));
                QFile kept(f.copy());
                kept.open(QIODevice::WriteOnly);
                kept.write(next);
            }
            mode_t copyMode = 0, folderMode = 0;
            const qint64 oldSize = QFileInfo(f.target).size();
            // The old size as recorded when the copy is synced and when the file is.
            std::optional<qint64> sizeAtCopy, sizeAtWrite;
            test::SystemCallLog log;
            const QByteArray target = canonical(f.target);
            log.beforeFsync = [&](const QByteArray& path) {
                struct stat st {};
                if (path.endsWith(".kestrin-save") && path.contains("/unfinished-saves/"))
                    sizeAtCopy = files::inPlaceOldSize(f.target);
                if (path != target)
                    return;
                sizeAtWrite = files::inPlaceOldSize(f.target);
                if (::stat(QFile::encodeName(f.copy()).constData(), &st) == 0)
                    copyMode = st.st_mode & 07777;
                if (::stat(QFile::encodeName(files::folderPart(f.copy())).constData(), &st) == 0)
                    folderMode = st.st_mode & 07777;
            };
            const bool written = putBack ? files::putBackInPlaceCopy(f.target, next).ok()
                                         : files::writeAtomically(f.target, next).ok();
            c.expect(written, what + QStringLiteral("written"));
            const auto& calls = log.calls();
            const QByteArray copy = canonical(files::folderPart(f.copy())) + '/' +
                                    QFile::encodeName(files::fileNamePart(f.copy()));
            const int synced = test::firstCall(calls, test::SystemCall::Kind::Fsync, target);
            const int copyGone = test::firstCall(calls, test::SystemCall::Kind::Unlink, copy);
            c.expect(synced >= 0 && copyGone > synced,
                     what + QStringLiteral("the file synced before its copy goes"));
            c.expectEq(test::renameOrderFaults(calls), std::string(),
                       what + QStringLiteral("renames synced"));
            const int copied = test::firstCall(calls, test::SystemCall::Kind::Rename, copy);
            c.expect(sizeAtWrite == oldSize,
                     what + QStringLiteral("the old size recorded before the write"));
            if (putBack) {
                c.expect(copied < 0, QStringLiteral("the copy kept serves as it is"));
            } else {
                c.expect(copied >= 0 && copied < synced,
                         QStringLiteral("the copy made before the write"));
                c.expect(sizeAtCopy == oldSize, QStringLiteral("the record made before the copy"));
            }
            if (!putBack)
                c.expectEq(copyMode, mode_t(0600),
                           QStringLiteral("the copy's mode while the file is written"));
            c.expectEq(folderMode, mode_t(0700),
                       what + QStringLiteral("unfinished-saves/ private"));
            c.expectEq(f.dir.read(f.target), next, what + QStringLiteral("the new text"));
            c.expect(!QFileInfo::exists(f.copy()) &&
                         !QFileInfo::exists(files::inPlaceRecordOf(f.target)),
                     what + QStringLiteral("no copy, no record left"));
        }
        return c.result();
    };
    KESTRIN_RUN_IN_CHILD(setup, body);
}

// The shapes a write of copy over an old file of 10 bytes leaves when it is cut short, and
// files that no such write leaves.
TEST(InPlaceWrite, AFileCutShortIsToldFromAFileChangedSince) {
    const QByteArray copy = "abcdefghijklmnop";
    const struct {
        const char* file;
        qint64 oldSize;
        bool cut;
    } cases[] = {
        {"0123456789", 10, true},         // cut before the first byte
        {"abc3456789", 10, true},         // cut inside the old length
        {"abcdefghijklm", 10, true},      // cut past the old end
        {"abcdefghijklmnop", 10, true},   // cut before the copy went
        {"abcde", 5, true},               // the old file no longer than the cut
        {"abc34567", 10, false},          // shorter than both: cut by hand
        {"abcdefghijklmX", 10, false},    // past the old end, not the copy's
        {"0123456789 more", 10, false},   // a line added after the cut
        {"abcdefghijklmnopq", 10, false}, // longer than the copy
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::cutShortBy(c.file, copy, c.oldSize), c.cut) << c.file;
}

// At start-up, what killed saves left half-made in unfinished-saves/ goes; the copies, the
// numbered ones, and whatever a running save holds stay.
TEST(InPlaceWrite, AStartRemovesStaleLeftoversOfKilledSavesAndNothingElse) {
    test::TempDir dir;
    const QString target = dir.write(QStringLiteral("cat.dat"), "text");
    const QString busyTarget = dir.write(QStringLiteral("busy.dat"), "text");
    const QString folder = files::folderPart(files::inPlaceCopyOf(target)) + u'/';
    const QString suffix = QStringLiteral(".kestrin-save");
    QDir().mkpath(folder);
    const auto put = [&](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    const QString copyName = files::fileNamePart(files::inPlaceCopyOf(target));
    const QString staleTemporary =
        put(folder + u'.' + copyName + QStringLiteral(".Ab12Cd") + suffix, "half");
    const QString busyTemporary =
        put(folder + u'.' + copyName + QStringLiteral(".Zz98Yy") + suffix, "writing");
    const QString orphanRecord =
        put(files::inPlaceRecordOf(target), "4\n" + QFile::encodeName(target));
    const QString busyRecord =
        put(files::inPlaceRecordOf(busyTarget), "4\n" + QFile::encodeName(busyTarget));
    const QString numbered = put(files::inPlaceCopyOf(target) + QStringLiteral(".1"), "kept");
    const QString otherCopy = dir.write(QStringLiteral("other.dat"), "x");
    const QString keptCopy = put(files::inPlaceCopyOf(otherCopy), "whole");
    const QString keptRecord =
        put(files::inPlaceRecordOf(otherCopy), "1\n" + QFile::encodeName(otherCopy));
    const int busyFd = ::open(QFile::encodeName(busyTemporary).constData(), O_RDONLY);
    const int writing = ::open(QFile::encodeName(busyTarget).constData(), O_RDONLY);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    files::removeStaleUnfinishedSaveFiles();
    EXPECT_FALSE(QFileInfo::exists(staleTemporary));
    EXPECT_FALSE(QFileInfo::exists(orphanRecord));
    for (const QString& kept : {busyTemporary, busyRecord, numbered, keptCopy, keptRecord})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    ::close(busyFd);
    ::close(writing);
}

} // namespace
