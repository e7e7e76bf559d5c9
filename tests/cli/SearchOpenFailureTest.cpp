// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using kestrin::test::CliRun;

const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");
const QString kHit = QStringLiteral("NIFTY-Serve [検索結果]\n");

// A FILE that cannot be opened is said among the messages on stdout, the others are still
// searched and printed, and the exit status says that not everything was searched.
TEST(SearchOpenFailure, AFileThatCannotBeOpenedGivesStatusOneAfterTheOthersResults) {
    kestrin::test::TempDir dir;
    const QString unreadable = dir.write(QStringLiteral("locked.dat"), "NetName=NIFTY-Serve\r\n");
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool canStillRead = ::access(unreadable.toLocal8Bit().constData(), R_OK) == 0;
    // A file whose reading fails whoever reads it (a folder is no longer such a FILE: it
    // stands for the catalogues under it).
    const QString failing = dir.file(QStringLiteral("failing.dat"));
    QFile::link(QStringLiteral("/proc/self/mem"), failing);
    struct Case {
        QString file;
        QString message; // what stdout says about it
    } cases[] = {
        {dir.file(QStringLiteral("missing.dat")),
         u'「' + dir.file(QStringLiteral("missing.dat")) +
             QStringLiteral("」\nファイルが見つかりません。\n")},
        {dir.file(QStringLiteral("nofolder/*.dat")),
         u'「' + dir.file(QStringLiteral("nofolder")) + QStringLiteral("」\n")},
        {failing, u'「' + failing + QStringLiteral("」\n")},
        {unreadable, u'「' + unreadable + QStringLiteral("」\n")},
    };
    for (const Case& c : cases) {
        if (c.file == unreadable && canStillRead)
            continue; // run as root: the file reads anyway
        const CliRun r = kestrin::test::runCli({QStringLiteral("search"), QStringLiteral("--name"),
                                                QStringLiteral("騎士"), c.file,
                                                kSamples + QStringLiteral("nifty_fgal3.dat")},
                                               dir.path(), dir.file(QStringLiteral("home")));
        EXPECT_EQ(r.status, 1) << c.file.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.message)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(kHit)) << "the other file is searched";
    }

    // Every file opened, even with no hits: status 0.
    const CliRun r = kestrin::test::runCli(
        {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("no such text"),
         kSamples + QStringLiteral("nifty_fgal3.dat"), kSamples + QStringLiteral("*.dat")},
        dir.path(), dir.file(QStringLiteral("home")));
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
}

} // namespace
