// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;

// Runs batch scripts from start to end and checks three things: the exit status, what was printed,
// and which bytes are on disk afterwards. Each test gets its own fixture and so its own temporary
// folder, which is both the script's working folder and the place its listings are written. A test
// therefore puts its input files there first, then calls run(), then reads the files back. The
// later tests open the sample listings of the source tree by absolute path instead, and judge by
// the output alone.
class Batch : public ::testing::Test {
protected:
    // Runs a script given on standard input, in the test's folder.
    CliRun run(const QString& script) {
        // The home folder lies inside the test's own folder, so whatever a script leaves there
        // cannot reach another test.
        return kestrin::test::runCli({QStringLiteral("batch"), QStringLiteral("-")}, dir.path(),
                                     dir.file(QStringLiteral("home")), script.toUtf8());
    }
    // Three entries with the highest number first, so position 1 in a toggle line is the entry
    // numbered 3. The middle entry is already marked in the file, which lets one script both set a
    // mark and take one away.
    QString nifty(const QString& name = QStringLiteral("fgal.dat")) {
        return dir.writeLines(
            name, {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
                   QStringLiteral("Msg1=＜ゲーム＞"),
                   QStringLiteral("   3  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士"),
                   QStringLiteral("*   2  PXA02615 96/11/26  131815  115 B DRAGON.LZH   竜"),
                   QStringLiteral("   1  HCG00071 96/11/25  663259  322 B ELF.LZH      妖精")});
    }
    kestrin::test::TempDir dir;
};

// The first line repeats the Msg1 text that nifty() writes; change the two together.
const QString kNiftyHeader =
    QStringLiteral("＜ゲーム＞\n\n番号  ID       登録日付 バイト  参照   データ名\n");

TEST_F(Batch, TogglesSavesAndShowsWithBothMarkKinds) {
    nifty();
    // The pattern is in capitals while the file is fgal.dat, so this also needs matching that
    // ignores case. Toggling 1 and 2 marks entry 3 and unmarks entry 2.
    const CliRun r = run(QStringLiteral("# marks by hand\n"
                                        "\n"
                                        "open *.DAT\n"
                                        "toggle fgal.dat 1 2\n"
                                        "show\n"
                                        "save-as \"fgal.dat\" \"copy of fgal.dat\"\n"
                                        "show \"copy of fgal.dat\"\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The same text is expected before and after the save: entry 3 keeps its + in the window
    // although the saved file holds it as *.
    const QString window =
        kNiftyHeader +
        QStringLiteral("+    3  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士\n"
                       "     2  PXA02615 96/11/26  131815  115 B DRAGON.LZH   竜\n"
                       "     1  HCG00071 96/11/25  663259  322 B ELF.LZH      妖精\n");
    // The caption the slot holds, without the change sign; two show lines add no blank line.
    EXPECT_EQ(r.out, QStringLiteral("NIFTY-Serve [FGAL.DAT]\n") + window +
                         QStringLiteral("NIFTY-Serve [COPY OF FGAL.DAT]\n") + window);
    const QByteArray saved = dir.read(QStringLiteral("copy of fgal.dat"));
    EXPECT_TRUE(saved.contains("*   3  GBB01234")) << saved.constData();
    // The line break is part of the search because "*   2  PXA02615" also contains the unmarked
    // text; with it, the entry must start its line with a blank.
    EXPECT_TRUE(saved.contains("\r\n   2  PXA02615")) << saved.constData();
}

// The lines a script cannot carry out are BatchErrors' table.

TEST_F(Batch, AnswersAreTakenInTurnAndANewLineReplacesThem) {
    nifty();
    const CliRun r = run(QStringLiteral("open fgal.dat\n"
                                        "toggle fgal.dat 1\n"
                                        "answer cancel no\n"
                                        "close fgal.dat\n"
                                        "show\n"
                                        "answer no\n"
                                        "close fgal.dat\n"
                                        "show\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QString question =
        QStringLiteral("「NIFTY-Serve [FGAL.DAT]」\nデータが変更されています。保存しますか？\n");
    // Cancel keeps the window; the queue is replaced before it reaches "no".
    EXPECT_TRUE(r.out.startsWith(question + QStringLiteral("NIFTY-Serve [FGAL.DAT]\n")))
        << r.out.toStdString();
    // Nothing follows the second question, so the last show found no window: the answer no closed
    // it.
    EXPECT_TRUE(r.out.endsWith(u'\n' + question)) << r.out.toStdString();
    // Position 1 was entry 3, so a * before that number would mean the declined change had been
    // written.
    EXPECT_FALSE(dir.read(QStringLiteral("fgal.dat")).contains("*   3"));
}

TEST_F(Batch, SaveWritesANewFileUnderItsSuggestedNameAndAFreeNumber) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRIN_FIXTURES "/import/logs/nifty.log"),
                            dir.file(QStringLiteral("nifty.log"))));
    // The name must be taken before the script runs. The first import suggests FGAL.03, finds it
    // occupied at the save, and goes to FGAL.1 instead.
    dir.writeLines(QStringLiteral("FGAL.03"), {QStringLiteral("taken")});
    const CliRun r = run(QStringLiteral("answer yes no\n"
                                        "import nifty.log\n"
                                        "save-all\n"
                                        "show FGAL.1\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nNIFTY-Serve [FGAL.1]\n"))) << r.out.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("FGAL.03")), QByteArray("taken\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("FGAL.04")))); // its import was declined
}

// A symbolic link with the suggested name, even one pointing nowhere, takes the name too.
TEST_F(Batch, SaveTakesADanglingLinkForATakenName) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRIN_FIXTURES "/import/logs/nifty.log"),
                            dir.file(QStringLiteral("nifty.log"))));
    // The target is never created. A check that follows the link would find nothing there and take
    // the name for free.
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("nowhere")), dir.file(QStringLiteral("FGAL.03"))));
    const CliRun r = run(QStringLiteral("answer yes no\n"
                                        "import nifty.log\n"
                                        "save-all\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("FGAL.03"))).isSymLink());
    // Writing through the link would have created this file.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("nowhere"))));
    EXPECT_TRUE(dir.read(QStringLiteral("FGAL.1")).startsWith("NetName=NIFTY-Serve\r\n"));
}

TEST_F(Batch, SaveNamesANewFileByItsSuggestedName) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRIN_FIXTURES "/import/logs/nifty.log"),
                            dir.file(QStringLiteral("nifty.log"))));
    // The single yes serves both import questions, so two new windows are open when save picks one
    // by its suggested name.
    const CliRun r = run(QStringLiteral("answer yes\n"
                                        "import nifty.log\n"
                                        "save FGAL.04\n"
                                        "show FGAL.04\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nNIFTY-Serve [FGAL.04]\n"))) << r.out.toStdString();
    EXPECT_TRUE(dir.read(QStringLiteral("FGAL.04")).startsWith("NetName=NIFTY-Serve\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("FGAL.03")))); // only the one named
}

TEST_F(Batch, AScriptThatCannotBeReadIsRefused) {
    const CliRun r = kestrin::test::runCli({QStringLiteral("batch"), dir.file("none.txt")},
                                           dir.path(), dir.file(QStringLiteral("home")));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("kestrin-cli batch: cannot read")))
        << r.err.toStdString();
}

} // namespace

namespace {

// These files belong to the source tree and other tests read them too, so a script may toggle
// their entries but must not save them.
const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");

TEST_F(Batch, SearchThenToggleAResultLineMarksItsSource) {
    // The first search opens no window and prints nothing; otherwise result:1 and the line
    // positions checked below would shift.
    const CliRun r = run(QStringLiteral("search name 騎士\n" // no data file open: nothing
                                        "open ") +
                         kSamples +
                         QStringLiteral("nifty_*.dat\n"
                                        "search name 騎士 16色 all\n"
                                        "toggle result:1 1\n"
                                        "show result:1\n"
                                        "show ") +
                         kSamples + QStringLiteral("nifty_fgal3.dat\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    ASSERT_GE(lines.size(), 10) << r.out.toStdString();
    EXPECT_EQ(
        lines.mid(0, 5),
        (QStringList{
            QStringLiteral("NIFTY-Serve [検索結果]"), QStringLiteral("検索方法:  データ名検索"),
            QStringLiteral("検索条件:  騎士 and 16色"),
            QStringLiteral("コマンド        番号  ID       登録日付 バイト  参照   データ名"),
            QStringLiteral("+ FGAL/3            18  GBB01234 96/11/28  869017  290 B "
                           "KNIGHT.LZH   騎士のﾄﾞｯﾄ絵 16色 640x400")}));
    EXPECT_EQ(lines[5], QStringLiteral("NIFTY-Serve [NIFTY_FGAL3.DAT]"));
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("+   18  GBB01234"))) << lines[9].toStdString();
}

TEST_F(Batch, AStopQuestionAnsweredNoForeverEndsTheScript) {
    // People's listings have no ID column: the search asks to stop again and again.
    const CliRun r = run(QStringLiteral("open ") + kSamples +
                         QStringLiteral("people_music.dat\nsearch id GBB\nshow\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, QStringLiteral("line 2: the same question keeps coming\n"));
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("開いているデータにはこの検索項目がありません。\n"
                                                "検索を中止してもいいですか？\n")));
}

// A search the dialog refuses is its message, and the script goes on.
TEST_F(Batch, ASearchTheDialogRefusesIsSaidAndTheScriptGoesOn) {
    const CliRun r = run(QStringLiteral("open ") + kSamples +
                         QStringLiteral("nifty_fgal3.dat\nsearch size min 0\nshow result:1\n"));
    EXPECT_EQ(r.out, QStringLiteral("データが不正です。正整数を入力してください。\n"));
    EXPECT_EQ(r.err, QStringLiteral("line 3: no result window 1 is open\n"));
}

} // namespace
