// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the show command as a child process and checks what it prints for catalogues, search
// results, refused files and the user's settings. The show() function collects the exit status and
// both streams, decoded as UTF-8, in this struct for the tests to compare. Each test first makes
// its own TempDir and writes its files there; the child inherits the environment, so the settings
// it finds are those of that folder. The later tests also read the settings file again afterwards,
// since show must leave it untouched.
struct ShowRun {
    int status = -1;
    QString out;
    QString err;
};

ShowRun show(const QStringList& files) {
    QProcess proc;
    proc.start(QStringLiteral(KESTRIN_CLI), QStringList{QStringLiteral("show")} + files);
    proc.waitForFinished(30000);
    ShowRun r;
    // A crash gives -1, which no expected status equals, so it cannot pass for an ordinary exit
    // code.
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

TEST(ShowCommand, PrintsCaptionHeadersAndMarkedEntries) {
    kestrin::test::TempDir dir;
    // Oldest first in the file: shown newest first, the second one marked; one odd byte.
    QByteArray bytes;
    // Catalogue files are in code page 932, so the text is converted before it is written.
    kestrin::cp932::encodeAppend(
        QStringLiteral("NetName=NIFTY-Serve\r\nCommand=fgal/3\r\nMsg1=＜ゲーム＞\r\n"
                       "   1  ABC01234 96/11/01    1000    5 B A.LZH        ｹﾞｰﾑ\r\n"
                       "*   2  ABC01234 96/11/02    2000    6 B B.LZH        画像\r\n"),
        bytes);
    // A lone 0x81 is the first half of a two-byte character. It cannot come out of converted text,
    // so it is appended as a raw byte.
    bytes += "\x81\r\n";
    const QString path = dir.write(QStringLiteral("fgal.03"), bytes);
    const ShowRun r = show({path});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The order is the reverse of the file's, so the odd byte, last in the file, is the first
    // entry and appears as U+FFFD. An unmarked line gets two blanks in front, a marked one "* ".
    // The empty line after ＜ゲーム＞ is the second message, which the file lacks.
    EXPECT_EQ(r.out,
              QStringLiteral("NIFTY-Serve [FGAL.03]\n"
                             "＜ゲーム＞\n"
                             "\n"
                             "番号  ID       登録日付 バイト  参照   データ名\n"
                             "  \uFFFD\n"
                             "*    2  ABC01234 96/11/02    2000    6 B B.LZH        画像\n"
                             "     1  ABC01234 96/11/01    1000    5 B A.LZH        ｹﾞｰﾑ\n"));
}

TEST(ShowCommand, SearchResultShowsTheCommandColumnAndLinkedMarks) {
    kestrin::test::TempDir dir;
    // The mark on 1.X exists in this file alone; the saved result below carries none.
    const QString data = dir.writeLines(
        QStringLiteral("a.dat"),
        {QStringLiteral("NetName=PC-VAN"), QStringLiteral("*   1.X"), QStringLiteral("   2.Y")});
    const QString result =
        dir.writeLines(QStringLiteral("r.dat"),
                       {QStringLiteral("[VA200 Search DAT]"), QStringLiteral("NetName=PC-VAN"),
                        QStringLiteral("Msg1=ファイル名"), QStringLiteral("GAMESIG/5          1.X"),
                        QStringLiteral("GAMESIG/5          2.Y")});
    // Both files go into one run, because the result's entry takes its mark from the catalogue
    // open beside it: GAMESIG/5 1.X is shown with "*" and 2.Y without.
    const ShowRun r = show({data, result});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Just the end is compared, as the catalogue's own window is printed first.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(
        "\nPC-VAN [検索結果]\nファイル名\n\n"
        "コマンド        　　 ファイル名　登録者ＩＤ 登録日　サイズ　アクセス コメント\n"
        "* GAMESIG/5          1.X\n"
        "  GAMESIG/5          2.Y\n")))
        << r.out.toStdString();
}

TEST(ShowCommand, FilesThatWouldNeedAnAnswerAreSkipped) {
    kestrin::test::TempDir dir;
    const QString good = dir.writeLines(
        QStringLiteral("good.dat"), {QStringLiteral("NetName=ゆいNET"), QStringLiteral("  1:A")});
    const QString noNet = dir.writeLines(QStringLiteral("nonet.dat"), {QStringLiteral("  1  x")});
    const QString packed =
        dir.writeLines(QStringLiteral("a.lzh"), {QStringLiteral("NetName=ゆいNET")});
    const QString exe =
        dir.writeLines(QStringLiteral("a.exe"), {QStringLiteral("NetName=ゆいNET")});
    // The good file is passed twice: the second time it is reported as already open, and its
    // window must appear once. The missing file comes last, so its message shows that the earlier
    // refusals did not end the run.
    const ShowRun r =
        show({good, noNet, packed, good, exe, dir.file(QStringLiteral("missing.dat"))});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out.count(QStringLiteral("ゆいNET [GOOD.DAT]")), 1) << r.out.toStdString();
    // A skipped file must leave no trace on stdout; its name belongs in the message on stderr.
    EXPECT_FALSE(r.out.contains(QStringLiteral("NONET")));
    const QString err = r.err;
    EXPECT_TRUE(err.contains(noNet + QStringLiteral(": skipped: it names no known net")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("圧縮ファイルの可能性があります。開きますか？")));
    // Show cannot ask whether to open a file that may be an archive, so it prints the question and
    // skips the file.
    EXPECT_TRUE(err.contains(packed + QStringLiteral(": skipped: it needs an answer")));
    EXPECT_TRUE(err.contains(QStringLiteral("」は既に開かれています。")));
    EXPECT_TRUE(err.contains(QStringLiteral("拡張子が「EXE」のファイルは開けません。")));
    EXPECT_TRUE(err.contains(QStringLiteral("missing.dat」\nファイルが見つかりません。")));
}

} // namespace

namespace {

// The user's settings folder of the test (TempDir's XDG_CONFIG_HOME), its files and bytes.
QStringList configFiles(const kestrin::test::TempDir& dir) {
    // Hidden files are listed too, so that a lock or temporary file left beside the settings would
    // be noticed.
    return QDir(dir.file(QStringLiteral("config/Kestrin"))).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(ShowCommand, ReadsTheSettingsStoreAsTheProgramDoesAndNeverWritesIt) {
    kestrin::test::TempDir dir;
    // Defines net 6 in the store alone, so a catalogue of MyNet can be shown only if the settings
    // are read.
    const QByteArray ini = "[Settei]\n"
                           "ToolBar=14,98,0,99\n"
                           "\n"
                           "[UseNet]\n"
                           "NetName6=MyNet\n"
                           "NetCap6=\xe7\x95\xaa\xe5\x8f\xb7  Title\n" // 番号
                           "DataStart6=7\nDataEnd6=12\nIDStart6=1\nIDEnd6=5\n";
    const QString iniPath = dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), ini);
    const QString path =
        dir.writeLines(QStringLiteral("mynet.dat"),
                       {QStringLiteral("NetName=MyNet"), QStringLiteral("Command=X/1"),
                        QStringLiteral("   2  alpha")});
    const ShowRun r = show({path});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The two empty lines are the messages that the catalogue does not have; the column title
    // after them comes from NetCap6.
    EXPECT_EQ(r.out, QStringLiteral("MyNet [MYNET.DAT]\n\n\n番号  Title\n     2  alpha\n"));
    EXPECT_EQ(dir.read(iniPath), ini);
    // Comparing the bytes would miss a new file beside the store, so the folder's list is checked
    // as well.
    EXPECT_EQ(configFiles(dir), QStringList{QStringLiteral("Kestrin.ini")});
}

TEST(ShowCommand, ABrokenStoreIsSaidOnceAndLeftAsItWas) {
    kestrin::test::TempDir dir;
    // The length is given because the data contains a zero byte: 3 bytes, then "garbage" and a
    // line end make 11. Without it the array would stop after the first two.
    const QByteArray junk("\xff\xfe\x00garbage\n", 11);
    const QString iniPath = dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), junk);
    const QString path = dir.writeLines(
        QStringLiteral("a.dat"), {QStringLiteral("NetName=PC-VAN"), QStringLiteral("   1.X")});
    const ShowRun r = show({path});
    // An unreadable store does not stop the command: the catalogue is still shown, and the
    // complaint names the file exactly once on stderr.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count(iniPath), 1) << r.err.toStdString();
    // The broken content stays as it was, neither replaced by defaults nor, as the list below
    // shows, copied to another file in that folder.
    EXPECT_EQ(dir.read(iniPath), junk);
    EXPECT_EQ(configFiles(dir), QStringList{QStringLiteral("Kestrin.ini")});
}
