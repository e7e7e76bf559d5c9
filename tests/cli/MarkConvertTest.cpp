// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;

// KESTRIN_SOURCE_DIR has to be a string literal, since it is joined to the rest at compile time.
// The closing slash matters: the tests append relative names such as convert/Y12.TXT directly.
const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");

// googletest builds a new fixture for each test, so every test starts with its own temporary
// folder, an empty out/ in it and a home folder that no other test shares. Relative names in the
// arguments, such as LIST.TXT and out, are found in that folder.
class MarkConvert : public ::testing::Test {
protected:
    // dir is declared further down but is a member, so it is already constructed when this body
    // runs.
    MarkConvert() { QDir().mkpath(dir.file(QStringLiteral("out"))); }
    CliRun cli(const QStringList& args, const QByteArray& input = {}) {
        return kestrin::test::runCli(args, dir.path(), dir.file(QStringLiteral("home")), input);
    }
    // The script is passed as the input of the run, in UTF-8, and the argument - takes the place
    // of a script file name.
    CliRun batch(const QString& script) {
        return cli({QStringLiteral("batch"), QStringLiteral("-")}, script.toUtf8());
    }
    // Decodes from CP932, so that expectations can be written as plain Unicode text. Line ends are
    // not changed: they must be spelled \r\n in what is compared.
    QString read(const QString& name) { return kestrin::cp932::decode(dir.read(name)); }
    kestrin::test::TempDir dir;
};

TEST_F(MarkConvert, ConvertYuiTakesKeysForNamesWithoutANumber) {
    // The same listing is given twice, under a name without a number and under Y12.TXT. The single
    // --key 12 is used up by LIST.TXT, while Y12.TXT gets its 12 from its own name.
    QFile::copy(kSamples + QStringLiteral("convert/Y12.TXT"), dir.file(QStringLiteral("LIST.TXT")));
    const CliRun r =
        cli({QStringLiteral("convert-yui"), QStringLiteral("--key"), QStringLiteral("12"),
             QStringLiteral("--out"), QStringLiteral("out"), QStringLiteral("LIST.TXT"),
             kSamples + QStringLiteral("convert/Y12.TXT")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The question for the number is printed once, for LIST.TXT, even though --key answers it. The
    // count of 2 takes in both listings.
    EXPECT_EQ(r.out, dir.file(QStringLiteral("LIST.TXT")) +
                         QStringLiteral("\nライブラリ番号が解りません。\n入力してください。\n"
                                        "2個のファイルを変更しました。\n"));
    EXPECT_TRUE(
        read(QStringLiteral("out/LIST.TXT"))
            .startsWith(QStringLiteral("NetName=ゆいNET\r\nCommand=12\r\nMsg1=0012: F12      "
                                       "ＭＩＤＩ規格の曲データ　－１２－\r\n"
                                       "  9:SAKURA.LZH   24K      96/12/10 YUI00815 さくら")));
    // A number from --key and a number from the file name must lead to the same bytes, since the
    // two inputs are copies of each other.
    EXPECT_EQ(read(QStringLiteral("out/LIST.TXT")), read(QStringLiteral("out/Y12.TXT")));

    // No key left: the listing is skipped, nothing converted, exit 1.
    const CliRun none = cli(
        {QStringLiteral("convert-yui"), QStringLiteral("--out=out"), QStringLiteral("LIST.TXT")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.endsWith(QStringLiteral("0個のファイルを変更しました。\n")));
    // out/LIST.TXT is there from the first run, so another conversion would have to take a
    // different name. LIST.1 is the form such a name has, as Y12.1 in the next test.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("out/LIST.1"))));
}

// A name in the output folder that is a symbolic link, even one pointing nowhere, is the
// user's: the conversion names its file as it does beside any taken name and leaves the link
// as it was.
TEST_F(MarkConvert, ConversionsPassOverADanglingLinkWithTheirName) {
    const QString nowhere = dir.file(QStringLiteral("nowhere"));
    for (const char* name : {"out/NIFTY.01", "out/Y12.TXT"})
        ASSERT_TRUE(QFile::link(nowhere, dir.file(QString::fromLatin1(name))));
    EXPECT_EQ(cli({QStringLiteral("convert-pack"), QStringLiteral("--out"), QStringLiteral("out"),
                   kSamples + QStringLiteral("convert/NIFTY.TXT")})
                  .status,
              0);
    EXPECT_EQ(cli({QStringLiteral("convert-yui"), QStringLiteral("--out"), QStringLiteral("out"),
                   kSamples + QStringLiteral("convert/Y12.TXT")})
                  .status,
              0);
    // isSymLink looks at the link itself, whereas QFileInfo::exists follows it and would be false
    // for a link to nothing.
    for (const char* name : {"out/NIFTY.01", "out/Y12.TXT"})
        EXPECT_TRUE(QFileInfo(dir.file(QString::fromLatin1(name))).isSymLink()) << name;
    // Writing through either link would create its target, so the missing target shows that
    // neither was opened for writing.
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    // Without QDir::System, entryList leaves out links whose target does not exist, so only the
    // files really made are listed.
    QStringList made = QDir(dir.file(QStringLiteral("out"))).entryList(QDir::Files);
    made.sort();
    // NIFTY.01 is taken and gives way to 1.01, where the stem is replaced; Y12.TXT gives way to
    // Y12.1, where the extension is. NIFTY.02 and NIFTY.03 were free and keep their names.
    EXPECT_EQ(made, (QStringList{QStringLiteral("1.01"), QStringLiteral("NIFTY.02"),
                                 QStringLiteral("NIFTY.03"), QStringLiteral("Y12.1")}))
        << made.join(u' ').toStdString();
}

TEST_F(MarkConvert, ConvertPackMakesOneFilePerLibrary) {
    const CliRun r = cli({QStringLiteral("convert-pack"), QStringLiteral("--out"),
                          QStringLiteral("out"), kSamples + QStringLiteral("convert/NIFTY.TXT"),
                          kSamples + QStringLiteral("convert/PCVAN.TXT"),
                          kSamples + QStringLiteral("convert/TOKYO.TXT"),
                          kSamples + QStringLiteral("convert/PEOPLE.TXT")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // PEOPLE.TXT is refused with a message, yet the status stays 0 because the other listings were
    // converted. The path is cleaned since the message shows it without parts such as "..". Of the
    // 6 files, 3 come from NIFTY.TXT, 2 from PCVAN.TXT and 1 from TOKYO.TXT.
    EXPECT_EQ(r.out, u'「' + QDir::cleanPath(kSamples + QStringLiteral("convert/PEOPLE.TXT")) +
                         QStringLiteral(
                             "」\n「NIFTY,PC-VAN,東京BBS」以外、変更できません。\n"
                             "メモ帳などで作成してください。\n6個のファイルを作成しました。\n"));
    QStringList made = QDir(dir.file(QStringLiteral("out"))).entryList(QDir::Files);
    made.sort();
    EXPECT_EQ(made, (QStringList{QStringLiteral("1.GAM"), QStringLiteral("NIFTY.01"),
                                 QStringLiteral("NIFTY.02"), QStringLiteral("NIFTY.03"),
                                 QStringLiteral("PCVAN.GAM"), QStringLiteral("TOKYO.dat")}));
    EXPECT_TRUE(read(QStringLiteral("out/NIFTY.03"))
                    .startsWith(QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGALA/3\r\n")));

    const CliRun people =
        cli({QStringLiteral("convert-pack"), QStringLiteral("--out"), QStringLiteral("out"),
             kSamples + QStringLiteral("convert/PEOPLE.TXT")});
    // The same refusal ends with 1 when no other listing gave a file.
    EXPECT_EQ(people.status, 1);
    const CliRun bad = cli({QStringLiteral("convert-pack"), QStringLiteral("x.txt")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--out DIR is missing")));
}

TEST_F(MarkConvert, BatchMarksWritesListsAndConverts) {
    QFile::copy(kSamples + QStringLiteral("tokyobbs_cg.dat"), dir.file(QStringLiteral("cg.dat")));
    QFile::copy(kSamples + QStringLiteral("pcvan_gamesig5.dat"),
                dir.file(QStringLiteral("g5.dat")));
    // The lists are named by the day of the run, read before and after it: a run across
    // midnight names them by either day.
    const QDate dayBefore = QDate::currentDate();
    // The first downlist writes one list for each net. Taking the mark off g5.dat leaves only
    // cg.dat for the second, which names its file CG.MAC itself. arg() fills in both places of %1,
    // and the quotes keep a source path with spaces in one piece.
    const QString script = QStringLiteral("open cg.dat g5.dat\n"
                                          "mark existing new\n"
                                          "downlist out\n"
                                          "mark new none g5.dat\n"
                                          "downlist out 5=CG.MAC\n"
                                          "convert-pack out \"%1convert/TOKYO.TXT\"\n"
                                          "key 12\n"
                                          "convert-yui out \"%1convert/Y12.TXT\"\n")
                               .arg(kSamples);
    const CliRun r = batch(script);
    const QDate dayAfter = QDate::currentDate();
    QString day = dayBefore.toString(QStringLiteral("yyMMdd"));
    // A run on 31 December 1999 would write TK991231.DAT. If no list has the earlier day, the run
    // passed midnight and the later day is used for all the checks below.
    if (!QFileInfo::exists(dir.file(QStringLiteral("out/TK") + day + QStringLiteral(".DAT"))))
        day = dayAfter.toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Only the two conversions print here; marking and writing new lists are silent.
    EXPECT_EQ(r.out,
              QStringLiteral("1個のファイルを作成しました。\n1個のファイルを変更しました。\n"));
    EXPECT_EQ(read(QStringLiteral("out/TK") + day + QStringLiteral(".DAT")),
              QStringLiteral("[AUTOMATE.MAC 東京BBS]\r\nCG 1204\r\n"));
    EXPECT_TRUE(read(QStringLiteral("out/PC") + day + QStringLiteral(".DAT"))
                    .startsWith(QStringLiteral("[AUTOMATE.MAC PC-VAN]\r\nGAMESIG/5 ")));
    EXPECT_EQ(read(QStringLiteral("out/CG.MAC")),
              QStringLiteral("[AUTOMATE.MAC 東京BBS]\r\nCG 1204\r\n"));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("out/TOKYO.dat"))));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("out/Y12.TXT"))));

    // An existing list is asked about; the default answer No writes nothing. Today's list and
    // tomorrow's stand, so that the run meets one whenever it starts.
    const QDate today = QDate::currentDate();
    for (const QDate& d : {today, today.addDays(1)}) {
        const QString list =
            dir.file(QStringLiteral("out/TK") + d.toString(QStringLiteral("yyMMdd")) +
                     QStringLiteral(".DAT"));
        // The list for the day of the first run is normally there already, so usually only
        // tomorrow's is copied.
        if (!QFileInfo::exists(list))
            QFile::copy(dir.file(QStringLiteral("out/TK") + day + QStringLiteral(".DAT")), list);
    }
    const CliRun again = batch(QStringLiteral("open cg.dat\nmark existing new\ndownlist out\n"));
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("このファイルはすでに存在します。")));

    const CliRun bad = batch(QStringLiteral("open cg.dat\nmark new new\n"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, QStringLiteral("line 2: FROM and TO name the same mark\n"));
}

} // namespace
