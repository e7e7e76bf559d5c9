// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;

// Two batch runs at once on one user's settings: the first has read the settings and is
// waiting for its next line while the second changes another setting and ends.
class PrefsVerbsTwoCopies : public ::testing::Test {
protected:
    // The catalogue is there just to give the first run something to show, which signals that it
    // has started up.
    PrefsVerbsTwoCopies() {
        dir.writeLines(
            QStringLiteral("a.dat"),
            {QStringLiteral("NetName=NIFTY-Serve"),
             QStringLiteral("   3  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士")});
    }

    // Runs the second script from start to end while the first process is held open, then hands
    // the first its last lines. A failed ASSERT leaves this helper but not the calling test, whose
    // checks of the settings file still run.
    void interleave(const QString& firstLater, const QString& second) {
        QProcess first;
        first.setWorkingDirectory(dir.path());
        first.start(QStringLiteral(KESTRIN_CLI), {QStringLiteral("batch"), QStringLiteral("-")});
        ASSERT_TRUE(first.waitForStarted(30000));
        first.write("open a.dat\nshow\n");
        // Its settings are read once it has shown the window.
        QByteArray shown;
        // Output may arrive in pieces, so it is gathered until the entry appears. The wait gives
        // up on a timeout or when the process ends, and the check below then fails with what it
        // wrote to stderr.
        while (!shown.contains("KNIGHT.LZH") && first.waitForReadyRead(30000))
            shown += first.readAllStandardOutput();
        ASSERT_TRUE(shown.contains("KNIGHT.LZH")) << first.readAllStandardError().toStdString();

        const CliRun other =
            kestrin::test::runCli({QStringLiteral("batch"), QStringLiteral("-")}, dir.path(),
                                  dir.file(QStringLiteral("home")), second.toUtf8());
        EXPECT_EQ(other.status, 0) << other.err.toStdString();

        first.write(firstLater.toUtf8());
        // Batch reads until its input ends; without this the process would go on waiting for
        // another line.
        first.closeWriteChannel();
        ASSERT_TRUE(first.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    }

    // Read after both runs have ended, so it holds the outcome of the later write, the first
    // run's.
    QByteArray settingsFile() { return dir.read(QStringLiteral("config/Kestrin/Kestrin.ini")); }

    kestrin::test::TempDir dir;
};

TEST_F(PrefsVerbsTwoCopies, SetInTwoRunsKeepsBothFlags) {
    // TitleLogo is stored after the first run read its settings. If that run wrote back its whole
    // early copy, TitleLogo=1 would be lost when BackFile is stored.
    interleave(QStringLiteral("set BackFile 1\n"), QStringLiteral("set TitleLogo 1\n"));
    const QByteArray ini = settingsFile();
    EXPECT_TRUE(ini.contains("BackFile=1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("TitleLogo=1")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("SaveChange")) << "a flag nobody set is not written";
}

TEST_F(PrefsVerbsTwoCopies, NetInTwoRunsKeepsBothNets) {
    // The same overlap within the table of nets: number 7 is stored first, then number 6 by a run
    // that had not seen 7.
    interleave(QStringLiteral("net 6 Sixth \"\" 1 8 0 0 0 0 0 0 0 0 0 0\n"),
               QStringLiteral("net 7 Seventh \"\" 1 8 0 0 0 0 0 0 0 0 0 0\n"));
    const QByteArray ini = settingsFile();
    EXPECT_TRUE(ini.contains("NetName6=Sixth")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("NetName7=Seventh")) << ini.toStdString();
}

} // namespace
