// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;

// Checks the search command from outside: its arguments, its exit status, and which text goes to
// stdout and which to stderr. The sample catalogues supply the known hits, while files written to
// the fixture's folder supply the awkward ones, a catalogue without a net and a saved search
// result. Status 2 stands for refused arguments; a search that finds nothing, or that skips a file
// without a net, still ends with 0.
const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");

class SearchCommand : public ::testing::Test {
protected:
    // Puts the command word before the given arguments, so a test lists just criteria and files.
    CliRun search(const QStringList& args) {
        return kestrin::test::runCli(QStringList{QStringLiteral("search")} + args, dir.path(),
                                     dir.file(QStringLiteral("home")));
    }
    kestrin::test::TempDir dir;
};

TEST_F(SearchCommand, PrintsTheResultWindows) {
    const CliRun r = search(
        {QStringLiteral("--name"), QStringLiteral("騎士"), kSamples + QStringLiteral("*.dat")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The whole output is compared, so a second result window, a further hit or a stray message
    // would fail here too. The hit's line begins with the command of its catalogue, FGAL/3, and
    // goes on with the entry itself.
    EXPECT_EQ(r.out,
              QStringLiteral("NIFTY-Serve [検索結果]\n"
                             "検索方法:  データ名検索\n"
                             "検索条件:  騎士\n"
                             "コマンド        番号  ID       登録日付 バイト  参照   データ名\n"
                             "  FGAL/3            18  GBB01234 96/11/28  869017  290 B "
                             "KNIGHT.LZH   騎士のﾄﾞｯﾄ絵 16色 640x400\n"));
}

TEST_F(SearchCommand, RefusedInputAndNoHits) {
    const QString files = kSamples + QStringLiteral("*.dat");
    // A date has to be written like 96/03/31; a four-digit year with one-digit month and day is
    // refused before anything is printed.
    CliRun r = search({QStringLiteral("--date-from"), QStringLiteral("1996/3/1"), files});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, QStringLiteral("データが不正です。例「96/03/31」\n"));

    // A name and an ID are two kinds of criteria, and one search takes just one kind.
    r = search({QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--id"),
                QStringLiteral("y"), files});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("kestrin-cli search: one kind of criterion")));

    r = search({QStringLiteral("--name"), QStringLiteral("no such text at all"), files});
    // Finding nothing is no error: status 0 and no output, not even an empty result window.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QString());
}

TEST_F(SearchCommand, AFileThatNamesNoNetIsSaidToBeSkipped) {
    // The entry holds the ID searched for, so it would be a hit if the file were not skipped for
    // want of a NetName= line. The sample has an entry with the same ID, which is where the result
    // window comes from.
    const QString nonet = dir.writeLines(
        QStringLiteral("nonet.dat"),
        {QStringLiteral("   3  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士")});
    const CliRun r = search({QStringLiteral("--id"), QStringLiteral("GBB01234"), nonet,
                             kSamples + QStringLiteral("nifty_fgal3.dat")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("NIFTY-Serve [検索結果]\n")))
        << r.out.toStdString();
    // The notice goes to stderr, which keeps stdout to the results, and the status stays 0.
    EXPECT_EQ(r.err, QStringLiteral("kestrin-cli search: ") + nonet +
                         QStringLiteral(": skipped: it names no known net (a NetName= line)\n"));

    // Batch gives the same notice under its own name, and with the full path although the script
    // says nonet.dat. No window opens, so show prints nothing.
    const CliRun b = kestrin::test::runCli({QStringLiteral("batch"), QStringLiteral("-")},
                                           dir.path(), dir.file(QStringLiteral("home")),
                                           QByteArray("open nonet.dat\nshow\n"));
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.out, QString());
    EXPECT_EQ(b.err, QStringLiteral("kestrin-cli batch: ") + nonet +
                         QStringLiteral(": skipped: it names no known net (a NetName= line)\n"));
}

TEST_F(SearchCommand, ASavedResultAmongTheFilesIsNoHitOfThisSearch) {
    // The first line marks the file as a saved result, and its entry contains 騎士.
    dir.writeLines(QStringLiteral("old.dat"),
                   {QStringLiteral("[VA200 Search DAT]"), QStringLiteral("NetName=NIFTY-Serve"),
                    QStringLiteral("FGAL/3            18  GBB01234 96/11/28  869017  290 B "
                                   "KNIGHT.LZH   騎士")});
    const QString files = dir.file(QStringLiteral("old.dat"));
    // If the saved result were shown as a window of this search, stdout would not be empty.
    CliRun r = search({QStringLiteral("--name"), QStringLiteral("no such text at all"),
                       kSamples + QStringLiteral("nifty_fgal3.dat"), files});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QString());

    r = search({QStringLiteral("--name"), QStringLiteral("騎士"),
                kSamples + QStringLiteral("nifty_fgal3.dat"), files});
    EXPECT_EQ(r.status, 0);
    // Two result windows here would mean that the saved one was printed beside the new one.
    EXPECT_EQ(r.out.count(QStringLiteral("[検索結果]")), 1) << r.out.toStdString();
    // The saved file holds no line with a condition, so this one shows that the window is the new
    // search's.
    EXPECT_TRUE(r.out.contains(QStringLiteral("検索条件:  騎士\n"))) << r.out.toStdString();
}

} // namespace
