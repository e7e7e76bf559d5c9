// SPDX-License-Identifier: GPL-3.0-or-later
// The user's copies of the bundled samples (kestrin --samples): made once, whole, and then
// left as the user keeps them.
#include "platform/SampleCopies.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrin {
namespace {

// Two calls on the same folder: the first finds no folder and has to make it, the second finds one
// the user has changed and may fill in just what is missing.
TEST(SampleCopies, AreMadeOnceAndThenLeftAsTheUserHasThem) {
    test::TempDir dir;
    const QString bundled = dir.file(QStringLiteral("share/samples"));
    // Written out of name order, while the paths are expected sorted. Each sample ends in its own
    // name, so a copy made from the wrong source would show.
    for (const char* name : {"b.dat", "a.dat", "c.dat"})
        dir.write(QStringLiteral("share/samples/") + QLatin1String(name),
                  QByteArray("NetName=PC-VAN\r\n") + name);
    dir.write(QStringLiteral("share/samples/notes.txt"), "not a catalogue");
    const QString folder = dir.file(QStringLiteral("home/samples"));
    // With 027 a file created as 0666 comes out as 0640: read and write for the owner, read for
    // the group, nothing for others. The mask belongs to the whole process, so it is put back
    // after the second call.
    const mode_t mask = ::umask(027);

    const files::SampleCopies first = files::userSampleCopies(bundled, folder);
    EXPECT_EQ(first.error, QString());
    const QStringList all{folder + QStringLiteral("/a.dat"), folder + QStringLiteral("/b.dat"),
                          folder + QStringLiteral("/c.dat")};
    EXPECT_EQ(first.paths, all);
    EXPECT_EQ(dir.read(folder + QStringLiteral("/a.dat")), QByteArray("NetName=PC-VAN\r\na.dat"));
    // 0x7777 keeps the owner, user, group and other bits. Qt reports the current user's rights
    // separately, and here they equal the owner's.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/a.dat")).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                  QFile::ReadGroup)
        << "the copy is the user's, made as the user's umask says";

    // A copy the user saved, one they removed and one whose name is a link leading nowhere.
    dir.write(QStringLiteral("home/samples/a.dat"), "saved by the user");
    QFile::remove(folder + QStringLiteral("/b.dat"));
    QFile::remove(folder + QStringLiteral("/c.dat"));
    // An existence check follows links and would call this name free; copying through it would
    // then create "nowhere". The link has to stay and its target stay absent.
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("nowhere")), folder + QStringLiteral("/c.dat")));
    const files::SampleCopies again = files::userSampleCopies(bundled, folder);
    ::umask(mask);
    EXPECT_EQ(again.error, QString());
    EXPECT_EQ(again.paths, all);
    EXPECT_EQ(dir.read(folder + QStringLiteral("/a.dat")), QByteArray("saved by the user"));
    EXPECT_EQ(dir.read(folder + QStringLiteral("/b.dat")), QByteArray("NetName=PC-VAN\r\nb.dat"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/c.dat")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("nowhere"))));
    // Hidden brings out temporary files with a leading dot, and System is needed for Qt to list a
    // link whose target is missing. The three entries are a.dat, b.dat and the link c.dat.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3)
        << "nothing else is left in the folder";
}

// A kill at any moment of the copying leaves each copy whole or absent, and nothing else.
TEST(SampleCopies, AKillLeavesWholeCopiesOrNone) {
    test::TempDir dir;
    // Three files of 8 MiB make the copying last long enough for a kill to land in the middle.
    QByteArray big(8 << 20, 'x');
    for (int i = 0; i < big.size(); i += 4096)
        big[i] = char('a' + (i / 4096) % 26);
    for (const char* name : {"a.dat", "b.dat", "c.dat"})
        dir.write(QStringLiteral("share/") + QLatin1String(name), big);
    // The fixed seed repeats the same delays from run to run, though where in the copying they
    // fall still depends on the machine.
    std::mt19937 random(27);
    int cut = 0;
    for (int round = 0; round < 30; ++round) {
        // A new folder for every round, made beforehand so that it can be listed even if the child
        // dies before doing anything.
        const QString folder = dir.file(QStringLiteral("home%1").arg(round));
        QDir().mkpath(folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // _exit() keeps the child from returning into the loop and from flushing output buffers it
        // inherited from the parent.
        if (child == 0) {
            (void)files::userSampleCopies(dir.file(QStringLiteral("share")), folder);
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
        ::kill(child, SIGKILL);
        // The folder is listed after the wait, when the child can no longer change it. The status
        // is not looked at, as a child that finished before the kill is fine too.
        int status = 0;
        ::waitpid(child, &status, 0);
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Fewer than three files means the kill came in time; if no round managed that, the checks
        // below would prove nothing about interruption.
        if (left.size() < 3)
            ++cut;
        for (const QString& name : left) {
            EXPECT_TRUE(name == u"a.dat" || name == u"b.dat" || name == u"c.dat")
                << "round " << round << ": " << name.toStdString();
            EXPECT_EQ(QFileInfo(folder + u'/' + name).size(), big.size())
                << "round " << round << ": " << name.toStdString();
        }
    }
    EXPECT_GT(cut, 0) << "no kill came before the copying ended";
}

// A plain file stands where the parent folder should be, so creation fails for any user, root
// included, which removing write permission would not ensure.
TEST(SampleCopies, AFolderThatCannotBeMadeIsNamed) {
    test::TempDir dir;
    dir.write(QStringLiteral("share/a.dat"), "NetName=PC-VAN\r\n");
    dir.write(QStringLiteral("home"), "a file where the folder would be");
    const files::SampleCopies r = files::userSampleCopies(dir.file(QStringLiteral("share")),
                                                          dir.file(QStringLiteral("home/samples")));
    EXPECT_TRUE(r.paths.isEmpty());
    EXPECT_TRUE(r.error.contains(dir.file(QStringLiteral("home/samples"))))
        << r.error.toStdString();
}

} // namespace
} // namespace kestrin
