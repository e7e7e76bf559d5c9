// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrin;

namespace {

// Tests saving, copying and pattern matching on real files in a temporary folder. The save tests
// look at the folder as well as the file, because a save goes through a hidden temporary file
// beside its target and must not leave it behind. Where a test needs a size limit, a small disk or
// another user, it runs in a child process, since those settings hold for a whole process.
// Expected errors are the system's own texts for an errno value. The last test covers the
// wildcards of open patterns.
struct stat statOf(const QString& path) {
    // The zeroed structure is what a failed call would leave. lstat describes a link itself, not
    // the file it leads to.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QStringList allEntries(const QString& folder) {
    // Hidden is needed to see the temporary files, whose names start with a dot, and System to see
    // broken links and other special entries.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(WriteAtomically, TheFileKeepsItsModeOwnerAndGroup) {
    test::TempDir dir;
    // Only root may give a file to another user, so the owner and group are checked just in a run
    // as root.
    const bool root = ::geteuid() == 0;
    // A read-only file (0444) is saved here too: replacing a file takes write permission on its
    // folder, not on the file.
    for (const mode_t mode : {mode_t(0444), mode_t(0640), mode_t(0604)}) {
        // The mode is written in octal, so 0640 gives m640.dat.
        const QString path = dir.write(QStringLiteral("m%1.dat").arg(mode, 0, 8), "old");
        ::chmod(QFile::encodeName(path).constData(), mode);
        if (root)
            ::chown(QFile::encodeName(path).constData(), test::kOrdinaryUid, test::kOrdinaryGid);
        ASSERT_EQ(files::writeAtomically(path, "new").error(), QString());
        EXPECT_EQ(dir.read(path), "new");
        const struct stat st = statOf(path);
        // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file
        // type that st_mode also holds.
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, test::kOrdinaryUid);
            EXPECT_EQ(st.st_gid, test::kOrdinaryGid);
        }
    }

    // A new file is made as any program makes one: 0666 less the umask.
    const mode_t mask = ::umask(022);
    // 0666 less 022 is 0644. The umask belongs to the whole process, so the old one is put back
    // before any check that could end the test.
    ASSERT_EQ(files::writeAtomically(dir.file(QStringLiteral("new.dat")), "x").error(), QString());
    ::umask(mask);
    EXPECT_EQ(statOf(dir.file(QStringLiteral("new.dat"))).st_mode & 07777, mode_t(0644));

    // A new copy (a backup) is as private as the file it copies.
    const QString secret = dir.write(QStringLiteral("secret.dat"), "old");
    ::chmod(QFile::encodeName(secret).constData(), 0600);
    // A file made the ordinary way would get more than 0600 under a usual umask, so this mode must
    // come from the source.
    ASSERT_EQ(files::copy(secret, dir.file(QStringLiteral("secret.bak"))).error(), QString());
    EXPECT_EQ(statOf(dir.file(QStringLiteral("secret.bak"))).st_mode & 07777, mode_t(0600));

    // A symbolic link to a file stays a link; the file it names is written.
    const QString real = dir.write(QStringLiteral("real.dat"), "old");
    const QString link = dir.file(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(files::writeAtomically(link, "new").error(), QString());
    // Renaming a temporary file over the link itself would turn it into a plain file and leave the
    // real one old.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.read(real), "new");
}

TEST(WriteAtomically, TemporaryFilesAreRecognisableAndStaleOnesAreRemoved) {
    test::TempDir dir;
    const QString target = dir.write(QStringLiteral("cat04.dat"), "old");
    const QString suffix = QStringLiteral(".kestrin-save");
    // Left by a program killed while saving cat04.dat; one another copy is writing right now;
    // one of another file; and a file of the user's that only looks alike.
    const QString stale = dir.write(QStringLiteral(".cat04.dat.Ab12Cd") + suffix, "half");
    const QString busy = dir.write(QStringLiteral(".cat04.dat.Zz98Yy") + suffix, "writing");
    const QString other = dir.write(QStringLiteral(".other.dat.Ab12Cd") + suffix, "other");
    const QString notOurs = dir.write(QStringLiteral(".cat04.dat.notes"), "mine");
    // The lock is what tells a file being written from a stale one, as the system drops it when
    // its holder dies. flock belongs to the open file, so it also holds against another open() in
    // this same process.
    const int busyFd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    ASSERT_EQ(files::writeAtomically(target, "new").error(), QString());
    EXPECT_EQ(dir.read(target), "new");
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(notOurs));
    // The four are cat04.dat and the busy, other and notes files.
    EXPECT_EQ(allEntries(dir.path()).size(), 4) << allEntries(dir.path()).join(u' ').toStdString();
    ::close(busyFd);

    // A failed write leaves no temporary file either.
    QDir(dir.path()).mkpath(QStringLiteral("folder.dat"));
    // A folder cannot be replaced by a file, so the save fails with EISDIR.
    EXPECT_EQ(files::writeAtomically(dir.file(QStringLiteral("folder.dat")), "x").error(),
              systemText(EISDIR));
    // The four from before and the new folder. The busy file is no longer locked, but it belongs
    // to cat04.dat, which this save is not about.
    EXPECT_EQ(allEntries(dir.path()).size(), 5);
}

TEST(WriteAtomically, ASaveKilledHalfWayLeavesANameOfOursThatTheNextSaveRemoves) {
    test::TempDir dir;
    const QString target = dir.write(QStringLiteral("cat04.dat"), "old");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child may write 4096 bytes to a file and tries 65536. Crossing the limit raises SIGXFSZ,
    // which kills it with the temporary file half written. Core dumps are turned off so that the
    // death leaves no extra file. _exit(0) is reached only if the limit did not work, and it skips
    // the destructors, which would delete the parent's folder.
    if (pid == 0) {
        // The system ends the program in the middle of its write, as a kill -9 would.
        const struct rlimit fileSize { 4096, 4096 }, noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        files::writeAtomically(target, QByteArray(1 << 16, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // An ordinary exit would mean that the save was not interrupted, and the checks below would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    const QStringList left = allEntries(dir.path());
    // Just the target and the unfinished file. The list is sorted by name and a dot comes before
    // "c", so the unfinished one is left[0].
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\.cat04\\.dat\\.[A-Za-z0-9]{6}\\.kestrin-save$"))
            .match(left[0])
            .hasMatch())
        << left[0].toStdString();
    EXPECT_EQ(dir.read(target), "old");

    // The child's lock ended with the child, so this save may treat the leftover as stale.
    ASSERT_EQ(files::writeAtomically(target, "new").error(), QString());
    EXPECT_EQ(allEntries(dir.path()), QStringList{QStringLiteral("cat04.dat")});
}

TEST(WriteAtomically, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    test::TempDir dir;
    // The files are made while the folder is still writable. It is set to 0555 before the child
    // starts and back to 0755 afterwards, because files cannot be deleted from a folder without
    // write permission.
    const QString folder = dir.file(QStringLiteral("ro"));
    const QString writable = dir.write(QStringLiteral("ro/w.dat"), "old");
    const QString readOnly = dir.write(QStringLiteral("ro/r.dat"), "old");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    // The program folder keeps the copy of a file written in place.
    QDir().mkpath(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(folder);
    test::handToOrdinaryUser(writable);
    test::handToOrdinaryUser(readOnly);
    ::chmod(QFile::encodeName(folder).constData(), 0555);

    // Root is not held back by permission bits, so the child must be an ordinary user for the
    // refusals to happen.
    test::ChildSetup setup;
    setup.asOrdinaryUser = true;
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        test::ChildChecks c;
        // The folder allows no temporary file, so the save has to write into the file itself. The
        // new text is longer than the old one, so the file also has to grow.
        const QString error = files::writeAtomically(writable, "newer").error();
        c.expect(error.isEmpty(), QStringLiteral("writable file: ") + error);
        c.expectEq(dir.read(writable), QByteArray("newer"), QStringLiteral("written in place"));
        c.expectEq(files::writeAtomically(readOnly, "x").error(), systemText(EACCES),
                   QStringLiteral("a read-only file is refused with the system's text"));
        c.expectEq(dir.read(readOnly), QByteArray("old"), QStringLiteral("read-only file kept"));
        c.expectEq(files::writeAtomically(folder + QStringLiteral("/new.dat"), "x").error(),
                   systemText(EACCES), QStringLiteral("no new file in a read-only folder"));
        // w.dat and r.dat: neither the saves nor the refusals left anything beside them.
        c.expectEq(allEntries(folder).size(), 2, QStringLiteral("nothing else in the folder"));
        return c.result();
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// Written in place on a full disk, the file would keep the new text's head and lose the rest
// of both: it is either written whole or left as it was.
TEST(WriteAtomically, WritingInPlaceOnAFullDiskLeavesTheFileAsItWas) {
    test::TempDir dir;
    test::ChildSetup setup;
    // A disk of 64 KiB is quick to fill and exists just for the child.
    setup.tmpfsKiB = 64;
    setup.tmpfsAt = dir.file(QStringLiteral("disk"));
    setup.asOrdinaryUser = true;
    test::handToOrdinaryUser(setup.tmpfsAt);
    QDir().mkpath(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(dir.file(QStringLiteral("home")));
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        test::ChildChecks c;
        // The folder is made inside the child, as it has to be on the small disk.
        const QString folder = setup.tmpfsAt + QStringLiteral("/ro");
        QDir().mkpath(folder);
        // With pages of 4 KiB, 3000 bytes take one page and the 9000 of the save take three. The
        // two missing pages cannot be found on a full disk.
        const QByteArray old(3000, 'o');
        const QString target = folder + QStringLiteral("/cat.dat");
        QFile f(target);
        c.expect(f.open(QIODevice::WriteOnly) && f.write(old) == old.size(), "made the file");
        f.close();
        QFile fill(setup.tmpfsAt + QStringLiteral("/fill"));
        fill.open(QIODevice::WriteOnly);
        // QFile buffers what it is given, so write() alone can report success. The flush after
        // each KiB brings out the error that ends the loop.
        while (fill.write(QByteArray(1024, 'f')) == 1024 && fill.flush()) {
        }
        fill.close();
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        // The folder is read-only by now, so the save must go in place and find out about the
        // missing space before it spoils the old text.
        c.expectEq(files::writeAtomically(target, QByteArray(9000, 'n')).error(),
                   systemText(ENOSPC), QStringLiteral("the full disk is reported"));
        c.expect(dir.read(target) == old, QStringLiteral("the file is as it was"));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        return c.result();
    });
}

// The names in one order, as one text, so that a failure shows them.
std::string sorted(QStringList l) {
    // Both sides of the comparison pass through here, so the test does not depend on the order in
    // which matchingFiles lists the names.
    std::sort(l.begin(), l.end());
    return l.join(u'|').toStdString();
}

// Open patterns know two wildcards, "*" and "?", and match ignoring case; every other
// character, brackets too, stands for itself. "*.*" is every file, with a dot or without.
TEST(MatchingFiles, OnlyStarAndQuestionMarkAreWildcards) {
    test::TempDir dir;
    for (const char* n : {"a1.dat", "B1.DAT", "[ab]1.dat", "readme", "kq961231.dat", "x.log",
                          "a+b.dat", "c{1}.dat", ".hidden.dat"})
        dir.write(QString::fromUtf8(n), "x");
    // A folder whose name fits *.dat. It is in none of the lists below, and neither is
    // .hidden.dat, so both must be left out.
    dir.write(QStringLiteral("folder.dat/inside"), "x");
    // Read as a character set, "[ab]*.dat" would also find a1.dat and a+b.dat; taken literally it
    // finds just "[ab]1.dat". "?" stands for exactly one character, so "?1.DAT" does not reach
    // "[ab]1.dat". "re*." finds nothing, because readme has no dot for the last character to
    // match.
    struct {
        const char* pattern;
        QStringList names;
    } cases[] = {
        {"*.*",
         {"[ab]1.dat", "a+b.dat", "a1.dat", "B1.DAT", "c{1}.dat", "kq961231.dat", "readme",
          "x.log"}},
        {"*",
         {"[ab]1.dat", "a+b.dat", "a1.dat", "B1.DAT", "c{1}.dat", "kq961231.dat", "readme",
          "x.log"}},
        {"[ab]*.dat", {"[ab]1.dat"}},
        {"[ab]1.dat", {"[ab]1.dat"}},
        {"?1.DAT", {"a1.dat", "B1.DAT"}},
        {"KQ*.dat", {"kq961231.dat"}},
        {"a+b.*", {"a+b.dat"}},
        {"c{1}*", {"c{1}.dat"}},
        {"*.d?t", {"[ab]1.dat", "a+b.dat", "a1.dat", "B1.DAT", "c{1}.dat", "kq961231.dat"}},
        {"re*.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(sorted(files::matchingFiles(dir.path(), QString::fromUtf8(c.pattern))),
                  sorted(c.names));
    }
}

} // namespace
