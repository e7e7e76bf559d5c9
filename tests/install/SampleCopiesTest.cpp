// SPDX-License-Identifier: GPL-3.0-or-later
// scripts/run opens the user's own copies of the sample catalogues, never the source tree's:
// scripts/user-samples makes them in the program folder once and then leaves them alone.
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs scripts/user-samples with the environment given (on top of a bare one); the paths it
// printed.
QStringList userSamples(const QMap<QString, QString>& env) {
    QProcess proc;
    QProcessEnvironment e;
    // setProcessEnvironment replaces the inherited environment completely. PATH is carried over so
    // that the script finds its tools, while the tester's own HOME or XDG_DATA_HOME cannot decide
    // the folder.
    e.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    proc.setProcessEnvironment(e);
    proc.start(QStringLiteral(KESTRIN_SOURCE_DIR "/scripts/user-samples"), {});
    proc.waitForFinished(30000);
    // This is EXPECT and not ASSERT because ASSERT can only be used in a function returning void.
    // After a failure the paths printed so far are still returned.
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    // The paths are ended by NUL, which no path can contain. Two paths "a" and "b" arrive as a,
    // NUL, b, NUL and split into "a", "b" and an empty piece, which is dropped below. Empty output
    // also splits into one empty piece and so gives an empty list.
    QStringList paths = QString::fromUtf8(proc.readAllStandardOutput()).split(QChar(0));
    if (!paths.isEmpty() && paths.last().isEmpty())
        paths.removeLast();
    return paths;
}

// Gives bare file names sorted by name. The order matters, since the tests compare it with the
// order in which the script prints its paths.
QStringList bundled() {
    return QDir(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"))
        .entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
}

// The file is opened without the Text flag, so line ends are compared byte for byte.
QByteArray contents(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(SampleCopies, AreMadeOnceInTheProgramFolderAndThenLeftAsTheUserHasThem) {
    kestrin::test::TempDir dir;
    const QString home = dir.file(QStringLiteral("kestrin-home"));
    const QString samples = home + QStringLiteral("/samples/");
    const QStringList names = bundled();
    ASSERT_FALSE(names.isEmpty());

    QStringList expected;
    for (const QString& n : names)
        expected << samples + n;
    EXPECT_EQ(userSamples({{QStringLiteral("KESTRIN_HOME"), home}}), expected);
    for (const QString& n : names)
        EXPECT_EQ(contents(samples + n),
                  contents(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/") + n))
            << n.toStdString();

    // A copy the user saved, one they removed and one whose name is a link leading nowhere.
    QFile changed(samples + names[0]);
    // WriteOnly truncates the copy, so it differs from the bundled file in both length and
    // content.
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("saved by the user\r\n");
    changed.close();
    QFile::remove(samples + names[1]);
    QFile::remove(samples + names[2]);
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("nowhere")), samples + names[2]));

    // The second run prints the same full list, including the name that is now a dangling link.
    EXPECT_EQ(userSamples({{QStringLiteral("KESTRIN_HOME"), home}}), expected);
    EXPECT_EQ(contents(samples + names[0]), QByteArray("saved by the user\r\n"));
    EXPECT_EQ(contents(samples + names[1]),
              contents(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/") + names[1]));
    EXPECT_TRUE(QFileInfo(samples + names[2]).isSymLink());
    // Copying through the link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("nowhere"))));
    // QDir lists a link to a missing file only with the System filter, and Hidden brings in dot
    // files such as a leftover temporary one. The dangling link therefore counts as one of the
    // names.
    EXPECT_EQ(QDir(samples).entryList(QDir::Hidden | QDir::Files | QDir::System).size(),
              names.size())
        << "nothing else is left in the folder";
}

TEST(SampleCopies, FindTheProgramFolderAsTheProgramDoes) {
    kestrin::test::TempDir dir;
    const QString name = bundled().value(0);
    struct {
        const char* why;
        QMap<QString, QString> env;
        QString folder;
    } cases[] = {
        {"XDG_DATA_HOME",
         {{QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("data"))},
          {QStringLiteral("HOME"), dir.file(QStringLiteral("home1"))}},
         dir.file(QStringLiteral("data/kestrin/samples/"))},
        {"HOME",
         {{QStringLiteral("HOME"), dir.file(QStringLiteral("home2"))}},
         dir.file(QStringLiteral("home2/.local/share/kestrin/samples/"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(userSamples(c.env).value(0), c.folder + name);
        EXPECT_TRUE(QFileInfo(c.folder + name).isFile());
    }
}

} // namespace
