// SPDX-License-Identifier: GPL-3.0-or-later
// A batch script run again after a kill cut a save in place short: nobody sees the file the
// whole copy is in, so the copy is never given up for the cut file.
#include "cli/CliRun.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(UnfinishedSaveBatch, NoKeepsFileAndCopyAndASaveOfTheFileIsRefusedNamingTheCopy) {
    kestrin::test::TempDir dir;
    const QByteArray header = "NetName=NIFTY-Serve\r\nCommand=FGAL/3\r\n";
    const QByteArray oldText = header + "*   2  b\r\n*   1  a\r\n";
    const QByteArray newText = header + "   2  b\r\n   1  a\r\n";
    const QByteArray cut = newText.left(40) + oldText.mid(40);
    const QString path = dir.write(QStringLiteral("cat.dat"), cut);
    const QString other = dir.write(QStringLiteral("other.dat"), oldText);
    const QString copy = kestrin::files::inPlaceCopyOf(path);
    QDir().mkpath(kestrin::files::folderPart(copy));
    for (const auto& [name, bytes] :
         {std::pair{copy, newText},
          std::pair{kestrin::files::inPlaceRecordOf(path),
                    QByteArray::number(oldText.size()) + '\n' + QFile::encodeName(path)}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A killed save's temporary file beside the copies: the run's start removes it.
    const QString stale = kestrin::files::folderPart(copy) +
                          QStringLiteral("/.0123456789abcdef0123-cat.dat.Ab12Cd.kestrin-save");
    QFile(stale).open(QIODevice::WriteOnly);

    const kestrin::test::CliRun r = kestrin::test::runCli(
        {QStringLiteral("batch"), QStringLiteral("-")}, dir.path(),
        dir.file(QStringLiteral("home")),
        "open cat.dat other.dat\nmark existing none\nsave-all\nshow other.dat\n");
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("保存の途中で中断された"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("「") + copy +
                               QStringLiteral("」が残っているため、保存しません。")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("NIFTY-Serve [OTHER.DAT]"))) << "the script goes on";
    EXPECT_EQ(dir.read(path), cut);
    EXPECT_EQ(dir.read(copy), newText);
    EXPECT_EQ(dir.read(other), newText) << "the other file is saved";
    EXPECT_FALSE(QFileInfo::exists(stale));
}

} // namespace
