// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;

// Drives the batch command with small scripts and checks what its set and net verbs change, both
// within a run and in the one after it. The run() helper gives each script the fixture's folder to
// work in, so catalogues, backups and stored settings outlast a single run while a test lasts. Two
// tests therefore go in pairs: one script stores a flag or a net, and a second script that does
// not repeat the verb must still feel it. The last test turns this round and compares the folder's
// bytes before and after scripts that must be refused.
class PrefsVerbs : public ::testing::Test {
protected:
    // The "-" makes batch take its script from standard input. Successive calls within a test
    // share the folder and the home, which is how a setting stored by one call reaches the next.
    CliRun run(const QString& script) {
        return kestrin::test::runCli({QStringLiteral("batch"), QStringLiteral("-")}, dir.path(),
                                     dir.file(QStringLiteral("home")), script.toUtf8());
    }
    kestrin::test::TempDir dir;
};

TEST_F(PrefsVerbs, OptionFlagsActAtTheNextSave) {
    dir.writeLines(QStringLiteral("fgal.dat"),
                   {QStringLiteral("NetName=NIFTY-Serve"),
                    QStringLiteral("   3  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士"),
                    QStringLiteral("   2  PXA02615 96/11/26  131815  115 B DRAGON.LZH   竜")});
    // Taken before the run, because the save replaces these bytes and the backup has to equal
    // them.
    const QByteArray before = dir.read(QStringLiteral("fgal.dat"));
    // The flags are set before the save that they govern. Row 1 is the first entry, number 3, so
    // that is the line which gains the mark.
    const CliRun r = run(QStringLiteral("set BackFile 1\n"
                                        "set SaveChange 1\n"
                                        "open fgal.dat\n"
                                        "toggle fgal.dat 1\n"
                                        "save fgal.dat\n"
                                        "show\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("fgal.bak")), before);
    // Saved with the mark, which is an existing mark (blue) after the save.
    EXPECT_TRUE(dir.read(QStringLiteral("fgal.dat")).contains("*   3  GBB01234"));
    // The window puts the mark and a blank before the line, the file the mark alone: "   3
    // GBB01234" is shown as "*    3" with four blanks but saved as "*   3" with three.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n*    3  GBB01234"))) << r.out.toStdString();

    // The flags are kept in the user's settings: the next run makes its backup too.
    QFile::remove(dir.file(QStringLiteral("fgal.bak")));
    // No set line here: a new fgal.bak can come only from the flag that the first run stored. The
    // old backup had to go first, or its presence would prove nothing.
    const CliRun next = run(QStringLiteral("open fgal.dat\ntoggle fgal.dat 2\nsave fgal.dat\n"));
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("fgal.bak"))));
}

TEST_F(PrefsVerbs, AUserNetGetsItsColumnsAndItsFilesOpenUnderIt) {
    dir.writeLines(QStringLiteral("mine.dat"),
                   {QStringLiteral("NetName=My Net"), QStringLiteral("Msg1=自作"),
                    QStringLiteral("0001 KNIGHT.LZH 騎士の物語")});
    // The number pairs are a first column, counted from 1, and a length. In "0001 KNIGHT.LZH
    // 騎士の物語" the pair 1 4 covers 0001, 6 10 covers KNIGHT.LZH, and 17 20 starts at the data name.
    // Defining net 6 again while mine.dat is open must rename the window and change its column
    // title without opening the file again.
    const CliRun r = run(
        QStringLiteral("net 6 \"My Net\" \"番号 ファイル名   説明\" 17 20 0 0 0 0 0 0 1 4 6 10\n"
                       "open mine.dat\n"
                       "show\n"
                       "net 6 \"Our Net\" \"番号\" 17 20 0 0 0 0 0 0 1 4 6 10\n"
                       "show\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The empty line between 自作 and the column title is the second message line, which mine.dat
    // does not give.
    EXPECT_EQ(r.out.toStdString(),
              QStringLiteral("My Net [MINE.DAT]\n自作\n\n番号 ファイル名   説明\n"
                             "  0001 KNIGHT.LZH 騎士の物語\n"
                             "Our Net [MINE.DAT]\n自作\n\n番号\n"
                             "  0001 KNIGHT.LZH 騎士の物語\n")
                  .toStdString());

    // The net stays defined for the next run, whose search finds by its data-name column.
    dir.writeLines(QStringLiteral("mine.dat"),
                   {QStringLiteral("NetName=Our Net"), QStringLiteral("0001 KNIGHT.LZH 騎士の物語"),
                    QStringLiteral("物語   DRAGON.LZH 竜の伝説")});
    // The catalogue now says Our Net, because the second definition replaced My Net under number 6
    // and is the one that was stored.
    const CliRun next = run(QStringLiteral("open mine.dat\nsearch name 物語\nshow result:1\n"));
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    EXPECT_TRUE(next.out.contains(QStringLiteral("Our Net [検索結果]"))) << next.out.toStdString();
    EXPECT_TRUE(next.out.contains(QStringLiteral("KNIGHT.LZH 騎士の物語")))
        << next.out.toStdString();
    // The DRAGON line does hold 物語, but at its start and not from column 17, where the data name
    // 竜の伝説 stands.
    EXPECT_FALSE(next.out.contains(QStringLiteral("DRAGON")))
        << "only the data-name column is searched";
}

TEST_F(PrefsVerbs, BadWordsStopTheScriptBeforeAnythingChanges) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each line breaks one rule: a flag name in the wrong case, a value other than 0 or 1, a
    // missing value, a net number above 10, a column above 9999, a column below 0, and too few
    // numbers. The messages are compared whole, so a new option flag also changes the first text.
    const Case cases[] = {
        {"set backfile 1", "line 1: \"backfile\" is no option flag: SecondStart, TitleLogo, "
                           "BotanVis, ChildWindow, OpenFileMemory, SaveFileMemory, BackFile, "
                           "SaveChange, WavPro, PosMemory, EndFileOpen\n"},
        {"set BackFile yes", "line 1: \"yes\" is no flag value: 0 or 1\n"},
        {"set BackFile", "line 1: usage: set KEY 0|1\n"},
        {"net 11 A B 1 2 0 0 0 0 0 0 0 0 0 0", "line 1: \"11\" is no net number: 1 to 10\n"},
        {"net 6 A B 1 12345 0 0 0 0 0 0 0 0 0 0",
         "line 1: \"12345\" is no column number: 0 to 9999\n"},
        {"net 6 A B 1 -2 0 0 0 0 0 0 0 0 0 0", "line 1: \"-2\" is no column number: 0 to 9999\n"},
        {"net 6 A B 1 2",
         "line 1: usage: net N NAME CAPTION DS DL IS IL YS YL SS SL NS NL FS FL\n"},
    };
    // Every file the runs can touch (the settings store, the user's folder), with its bytes.
    const auto everything = [this] {
        QMap<QString, QByteArray> files;
        // Hidden files and subfolders are included so that a settings file or a leftover temporary
        // file anywhere below the folder shows up as a difference. The map is sorted by path, so
        // the order in which the folder is walked does not matter.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files.insert(f, dir.read(f));
        }
        return files;
    };
    // A stored setting and a user net that the bad lines must leave as they are.
    const CliRun setUp = run(QStringLiteral("set BackFile 1\nnet 6 A B 1 2 0 0 0 0 0 0 0 0 0 0\n"));
    ASSERT_EQ(setUp.status, 0) << setUp.err.toStdString();
    const QMap<QString, QByteArray> before = everything();
    // With nothing stored, the later comparisons would hold between two empty maps and prove
    // nothing.
    ASSERT_FALSE(before.isEmpty()) << "the settings were stored in the test's folder";
    for (const Case& c : cases) {
        // The good line after the bad one is never reached.
        const CliRun r = run(QString::fromUtf8(c.line) + QStringLiteral("\nset SaveChange 1\n"));
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err.toStdString(), c.error) << c.line;
        // Had the second line run, SaveChange would have been stored and the bytes would differ,
        // so this also proves that the script stopped.
        EXPECT_EQ(everything(), before) << c.line;
    }
}

} // namespace
