// SPDX-License-Identifier: GPL-3.0-or-later
// kestrin-cli show takes a pattern as the open command does, and prints its files in name
// order; a name that exists is that file.
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Runs show on patterns in one folder and compares the window captions it prints, in three stages
// whose order matters. The matching files come first, then a pattern that matches nothing, and
// last a file actually called "*.dat". That file must be made after the first stage, because from
// then on the same argument means that single file and no longer the pattern.
TEST(ShowPattern, PrintsTheMatchingFilesInNameOrder) {
    kestrin::test::TempDir dir;
    // Written out of order and in mixed case on purpose. Plain byte order would give B2.dat,
    // C.DAT, a.dat, b.dat; the expected order ignores case. C.DAT also shows that the pattern
    // matches in either case, and notes.txt that other extensions stay out.
    for (const char* name : {"b.dat", "C.DAT", "a.dat", "B2.dat", "notes.txt"})
        dir.writeLines(QString::fromLatin1(name),
                       {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
                        QStringLiteral("   1  ") + QString::fromLatin1(name)});
    const kestrin::test::CliRun r = kestrin::test::runCli(
        {QStringLiteral("show"), QStringLiteral("*.dat")}, dir.path(), dir.file("home"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QStringList captions;
    // Captions alone are kept, since the entry lines below them contain the file names too.
    for (const QString& line : r.out.split(u'\n'))
        if (line.startsWith(QStringLiteral("NIFTY-Serve [")))
            captions << line;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("NIFTY-Serve [A.DAT]"),
                                     QStringLiteral("NIFTY-Serve [B.DAT]"),
                                     QStringLiteral("NIFTY-Serve [B2.DAT]"),
                                     QStringLiteral("NIFTY-Serve [C.DAT]")}))
        << r.out.toStdString();

    const kestrin::test::CliRun none = kestrin::test::runCli(
        {QStringLiteral("show"), QStringLiteral("*.log")}, dir.path(), dir.file("home"));
    // A pattern without a match is treated like a missing file: a message on stderr and status 1.
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("ファイルが見つかりません。")))
        << none.err.toStdString();

    // A file named as a pattern is that file; "?" stands for one character.
    dir.writeLines(QStringLiteral("*.dat"),
                   {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("   1  star")});
    // "?.dat" names no existing file, so it works as a pattern: it takes "*.dat", a.dat, b.dat and
    // C.DAT, but not B2.dat, which has two characters before the dot. The star sorts before the
    // letters.
    const struct {
        const char* pattern;
        QStringList captions;
    } cases[] = {
        {"*.dat", {QStringLiteral("NIFTY-Serve [*.DAT]")}},
        {"?.dat",
         {QStringLiteral("NIFTY-Serve [*.DAT]"), QStringLiteral("NIFTY-Serve [A.DAT]"),
          QStringLiteral("NIFTY-Serve [B.DAT]"), QStringLiteral("NIFTY-Serve [C.DAT]")}},
    };
    for (const auto& c : cases) {
        const kestrin::test::CliRun run = kestrin::test::runCli(
            {QStringLiteral("show"), QString::fromLatin1(c.pattern)}, dir.path(), dir.file("home"));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QStringList shown;
        for (const QString& line : run.out.split(u'\n'))
            if (line.startsWith(QStringLiteral("NIFTY-Serve [")))
                shown << line;
        EXPECT_EQ(shown, c.captions) << c.pattern << run.out.toStdString();
    }
}

} // namespace
