// SPDX-License-Identifier: GPL-3.0-or-later
// import --data-dir: the catalogues under a folder, known by their header, take the logs as
// the same catalogues given one by one as --data do.
#include "cli/CliRun.h"
#include "support/ArchiveTree.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;
using kestrin::test::runCli;

const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");

QStringList sampleLogs() {
    QStringList logs;
    for (const char* name : {"nifty.log", "pcvan.log", "yuinet.log", "tokyobbs.log"})
        logs << kSamples + QStringLiteral("logs/") + QString::fromLatin1(name);
    return logs;
}

void copy(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::copy(from, to);
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ImportDataDir, TheArchiveTakesTheLogsAsTheSameFilesGivenAsData) {
    kestrin::test::TempDir dir;
    const QString tree = dir.file(QStringLiteral("tree"));
    const QString flat = dir.file(QStringLiteral("flat"));
    // The samples in nested folders under other names and letter cases, among a few hundred
    // catalogues of other libraries, one of them a second copy of a library's catalogue that
    // comes later in name order.
    const QStringList samples = QDir(kSamples).entryList({QStringLiteral("*.dat")}, QDir::Files);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        copy(kSamples + samples[i], flat + u'/' + samples[i]);
        copy(kSamples + samples[i],
             tree + QStringLiteral("/net%1/Forum/").arg(i % 3) + samples[i].toUpper());
    }
    kestrin::test::writeArchiveTree(tree + QStringLiteral("/others"), 200, 5, 3);
    copy(kSamples + QStringLiteral("nifty_fgal3.dat"), tree + QStringLiteral("/zz/fgal3-copy.dat"));

    const CliRun flatRun =
        runCli(QStringList{QStringLiteral("import"), QStringLiteral("--data"), flat} + sampleLogs(),
               flat, dir.file(QStringLiteral("home-flat")));
    const CliRun treeRun = runCli(
        QStringList{QStringLiteral("import"), QStringLiteral("--data-dir"), tree} + sampleLogs(),
        tree, dir.file(QStringLiteral("home-tree")));
    ASSERT_EQ(flatRun.status, 0) << flatRun.err.toStdString();
    EXPECT_EQ(treeRun.status, 0) << treeRun.err.toStdString();
    // The same summary, the same deletion file, the same catalogues byte for byte.
    EXPECT_EQ(treeRun.out, flatRun.out);
    EXPECT_EQ(treeRun.err.count(QStringLiteral("saved ")),
              flatRun.err.count(QStringLiteral("saved ")));
    EXPECT_TRUE(treeRun.err.contains(QStringLiteral("fgal3-copy.dat")) &&
                treeRun.err.contains(QStringLiteral("the first in name order, is taken")))
        << treeRun.err.toStdString();
    QStringList deletions[2];
    int k = 0;
    for (const char* home : {"home-flat", "home-tree"}) {
        QDirIterator it(dir.file(QString::fromLatin1(home)), {QStringLiteral("KQ*.DAT")},
                        QDir::Files);
        while (it.hasNext())
            deletions[k] << QString::fromLatin1(dir.read(it.next()).toHex());
        ++k;
    }
    EXPECT_FALSE(deletions[0].isEmpty());
    EXPECT_EQ(deletions[0], deletions[1]);
    for (qsizetype i = 0; i < samples.size(); ++i)
        EXPECT_EQ(
            dir.read(tree + QStringLiteral("/net%1/Forum/").arg(i % 3) + samples[i].toUpper()),
            dir.read(flat + u'/' + samples[i]))
            << samples[i].toStdString();
    EXPECT_EQ(dir.read(tree + QStringLiteral("/zz/fgal3-copy.dat")),
              dir.read(kSamples + QStringLiteral("nifty_fgal3.dat")));
}

// A NIFTY-Serve entry line of library l, number n.
QString niftyLine(int l, int n, int count) {
    return QStringLiteral("%1  %2 96/%3/%4 %5 %6 B F%7.LZH  画像データ 第%8弾")
        .arg(n, 4)
        .arg(QStringLiteral("ABC%1").arg(l * 7 + n % 13, 5, 10, QLatin1Char('0')))
        .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
        .arg(1000 + n * 37, 7)
        .arg(count, 4)
        .arg(n, 5, 10, QLatin1Char('0'))
        .arg(n);
}

// A log that lists 60 libraries, more than can be open at once, into an archive of their
// catalogues: each one the import has finished with is saved and closed to make room, and
// every catalogue ends as an import of its own half of them given as --data leaves it.
TEST(ImportDataDir, MoreLibrariesThanWindowsAreSavedAndLetGoInTurn) {
    kestrin::test::TempDir dir;
    QStringList log{QStringLiteral("ようこそNIFTY-Serveへ")};
    QStringList names;
    for (int f = 0; f < 6; ++f) {
        const QString go = QStringLiteral("FORUM%1").arg(f, 2, 10, QLatin1Char('0'));
        log << QStringLiteral("＜画像フォーラム %1＞                                      ")
                       .arg(f) +
                   go
            << QStringLiteral("＞  4");
        for (int lib = 1; lib <= 10; ++lib) {
            const int l = f * 10 + lib;
            log << QStringLiteral("－ LIB %1 ライブラリ %2 －").arg(lib, 2).arg(l)
                << QStringLiteral("番号  ID       登録日付 バイト  参照   データ名");
            QStringList catalogue{QStringLiteral("NetName=NIFTY-Serve"),
                                  QStringLiteral("Command=") + go + u'/' + QString::number(lib)};
            for (int n = 12; n >= 1; --n) {
                if (n != 5) // withdrawn since
                    log << niftyLine(l, n, 100 + n);
                if (n != 12) // new in the log
                    catalogue << (n % 4 == 0 ? QStringLiteral("*") : QString()) +
                                     niftyLine(l, n, 100 + n - (n % 3 == 0));
            }
            const QString name = QStringLiteral("lib%1.dat").arg(l, 2, 10, QLatin1Char('0'));
            names << name;
            dir.writeLines(QStringLiteral("tree/f%1/").arg(f) + name, catalogue);
            dir.writeLines((l <= 30 ? QStringLiteral("first/") : QStringLiteral("second/")) + name,
                           catalogue);
        }
        log << QStringLiteral("FGAL File Finder    FGALFF");
    }
    const QString logPath = dir.writeLines(QStringLiteral("big.log"), log);

    const CliRun tree = runCli({QStringLiteral("import"), QStringLiteral("--data-dir"),
                                dir.file(QStringLiteral("tree")), logPath},
                               dir.path(), dir.file(QStringLiteral("home")));
    EXPECT_EQ(tree.status, 0) << tree.err.toStdString();
    EXPECT_EQ(tree.err.count(QStringLiteral("saved ")), 60) << tree.err.toStdString();
    EXPECT_FALSE(tree.out.contains(QStringLiteral("追加しますか")));
    for (const char* half : {"first", "second"}) {
        const CliRun r = runCli({QStringLiteral("import"), QStringLiteral("--data"),
                                 dir.file(QString::fromLatin1(half)), logPath},
                                dir.path(), dir.file(QStringLiteral("home2")));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
    }
    for (int l = 1; l <= 60; ++l) {
        const QString& name = names[l - 1];
        EXPECT_EQ(dir.read(dir.file(QStringLiteral("tree/f%1/").arg((l - 1) / 10) + name)),
                  dir.read(dir.file(
                      (l <= 30 ? QStringLiteral("first/") : QStringLiteral("second/")) + name)))
            << name.toStdString();
    }
}

} // namespace
