// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Opening.h"
#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"
#include "import/LogImport.h"
#include "marks/DirDialog.h"
#include "platform/FileSelection.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// What one command runs against: its own folder, platform, frame and program, and an output
// folder that every folder question is answered with.
struct Env {
    // The constructor body runs after all the default member initialisers, so outDir already holds
    // its path here even though it is declared last.
    Env() {
        QDir().mkpath(outDir);
        // The handler captures this, so an Env must stay where it was built; a copy would still
        // answer with the first one's outDir. It names the folder before it confirms, as onOk
        // accepts what the dialog holds by then.
        frame.onDir = [this](DirDialog& d) {
            d.onDirChanged(outDir);
            d.onOk();
        };
    }
    // Decodes the converted file from CP932, so the checks can compare it with plain Unicode
    // literals.
    QString out(const QString& name) const {
        return cp932::decode(dir.read(outDir + u'/' + name));
    }
    // The order of these members matters. outDir is built from dir, and p is given platform and
    // frame, so each must come after what it uses; destruction then runs the other way and p goes
    // first.
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    QString outDir = dir.file(QStringLiteral("out"));
};

// Both files get the same text, since the open case tells them apart by path alone. The unused
// parameter is there to fit Case::lines.
QStringList dataFile(int) {
    return {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
            QStringLiteral("   1  entry")};
}

// The widths build fixed columns: the number right-aligned in 4, the ID padded to 8, the size in 7
// and the count in 4. For n = 1 the line is "   1  ABC01234 96/11/28  123456    1 B FILE.LZH  x".
QString nifLine(int n) {
    return QStringLiteral("%1  %2 %3 %4 %5 B %6")
        .arg(n, 4)
        .arg(QStringLiteral("ABC01234"), -8)
        .arg(QStringLiteral("96/11/28"))
        .arg(123456, 7)
        .arg(1, 4)
        .arg(QStringLiteral("FILE.LZH  x"));
}

// The first log lists entry 1, the second entries 2 and 1.
QStringList niftyLog(int which) {
    QStringList lines{
        QStringLiteral("ようこそNIFTY-Serveへ"),
        QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL"),
        QStringLiteral("－ LIB  3 ＲＰＧ －")};
    // Entry 2 goes above entry 1, so the second log runs from the higher number down.
    if (which == 1)
        lines << nifLine(2);
    lines << nifLine(1);
    return lines;
}

// The listing text is the same for both files and holds neither 12 nor 90. The Command= values
// expected later can therefore come only from the names Y12.TXT and Y90.TXT.
QStringList yuiListing(int) {
    return {QStringLiteral("ゆいNET ライブラリ一覧"),
            QStringLiteral(" No ファイル名   ｻｲｽﾞ 日付     ｱｯﾌﾟ者ID コメント"),
            QStringLiteral("  2:TOWN.LZH      88K 96/11/20 YUI00123 夜の街並み"),
            QStringLiteral("  1:SUNSET.LZH   126K 96/11/18 YUI00123 夕焼けの海 ﾌﾙｶﾗｰ")};
}

// Both packs have the same content, so the outputs are told apart by name: A.TXT gives A.01 and
// B.TXT gives B.01.
QStringList packFile(int) {
    return {QStringLiteral("＜画像フォーラム＞") + QString(30, u' ') + QStringLiteral("FGAL"),
            QStringLiteral("FORUM>LIB"), QStringLiteral(" 1  ライブラリ 1"),
            QStringLiteral("-----"),
            QStringLiteral(" 1    12  ABC01234 96/11/28  123456   10 B CAT1.LZH  ねこ")};
}

// An empty NIFTY-Serve data slot for the import to add to, as loading would leave it.
int openNiftyForm(Program& p, const test::TempDir& dir) {
    // The slot is filled by hand, without OpenFiles, so OpenDataCount has to be raised here too.
    // Command is FGAL/3 to agree with the forum code and library number in the heading of
    // niftyLog. Nothing is written at path.
    const int f = p.forms.freeDataSlot();
    FormSlot& s = p.forms[f];
    s.net = 1;
    s.Command = QStringLiteral("FGAL/3");
    s.caption = p.nets.name(1) + QStringLiteral(" [X.DAT]");
    s.path = dir.file(QStringLiteral("X.DAT"));
    ++p.forms.OpenDataCount;
    return f;
}

// Every command that takes several files takes them from two folders: each comes by its full
// path, each is read from its own folder, and the folder of the first is remembered for the
// next dialog.
TEST(TwoFolderSelection, EveryCommandReadsEachFileFromItsOwnFolder) {
    // The function members are plain pointers, so the lambdas in the table can capture nothing and
    // get all they need through Env and the arguments.
    struct Case {
        const char* command;
        const char* first;  // under the temporary folder, in a folder of its own
        const char* second; // in another folder
        // Called with 0 for the first file and 1 for the second.
        QStringList (*lines)(int which);
        // Runs the command on the selection; returns the data slot it fills, if any.
        int (*run)(Env&, const QString& selection);
        // A pointer to member, so one expectation after the loop's check serves every case: the
        // log import keeps its folder in LogDir, the other three in LastDirectory.
        QString Settings::*folder; // where the folder of the first is kept
        void (*check)(Env&, int form, const QString& a, const QString& b,
                      const QString& selection);
    };
    const Case cases[] = {
        {"open", "one/a.dat", "two/b.dat", dataFile,
         [](Env& e, const QString& selection) {
             // OpenFiles takes the selection as an argument; the other commands ask for it, so
             // their cases queue it with chooseFile before the command runs.
             OpenFiles(e.p, selection);
             return 0;
         },
         &Settings::LastDirectory,
         [](Env& e, int, const QString& a, const QString& b, const QString& selection) {
             EXPECT_TRUE(e.platform.shown.empty())
                 << e.platform.messageTexts().join(u'|').toStdString();
             // A failed ASSERT leaves only this lambda, before slots 1 and 2 are looked at; the
             // folder expectation in the loop still runs.
             ASSERT_EQ(e.p.forms.OpenDataCount, 2);
             EXPECT_EQ(e.p.forms[1].path, a);
             EXPECT_EQ(e.p.forms[2].path, b);
             EXPECT_EQ(e.p.settings.recent[0], selection) << "the whole request is one entry";
         }},
        {"log import", "one/a.log", "two/b.log", niftyLog,
         [](Env& e, const QString& selection) {
             const int f = openNiftyForm(e.p, e.dir);
             e.platform.chooseFile(selection);
             LogImportCommand(e.p);
             return f;
         },
         &Settings::LogDir,
         [](Env& e, int form, const QString&, const QString&, const QString&) {
             // Entry 1 stands in both logs with the same text, so three lines make two entries: 2
             // added and 0 updated.
             EXPECT_EQ(e.p.forms[form].entryCount(), 2);
             EXPECT_EQ(e.platform.messageTexts(),
                       QStringList({QStringLiteral("2個追加、0個更新、0個消去しました。")}));
         }},
        {"listing conversion", "one/Y12.TXT", "two/Y90.TXT", yuiListing,
         [](Env& e, const QString& selection) {
             e.platform.chooseFile(selection);
             YuiConvertCommand(e.p);
             return 0;
         },
         &Settings::LastDirectory,
         [](Env& e, int, const QString&, const QString&, const QString&) {
             EXPECT_TRUE(e.out(QStringLiteral("Y12.TXT"))
                             .startsWith(QStringLiteral("NetName=ゆいNET\r\nCommand=12")));
             EXPECT_TRUE(e.out(QStringLiteral("Y90.TXT"))
                             .startsWith(QStringLiteral("NetName=ゆいNET\r\nCommand=90")));
             // Only the last message is compared, unlike in the other cases, where the whole list
             // must match.
             EXPECT_EQ(e.platform.messageTexts().back(),
                       QStringLiteral("2個のファイルを変更しました。"));
         }},
        {"pack conversion", "one/A.TXT", "two/B.TXT", packFile,
         [](Env& e, const QString& selection) {
             e.platform.chooseFile(selection);
             PackConvertCommand(e.p);
             return 0;
         },
         &Settings::LastDirectory,
         [](Env& e, int, const QString&, const QString&, const QString&) {
             // The list must match exactly, so an extra file in the output folder fails the case
             // as a missing one does.
             EXPECT_EQ(QDir(e.outDir).entryList(QDir::Files),
                       (QStringList{QStringLiteral("A.01"), QStringLiteral("B.01")}));
             EXPECT_TRUE(e.out(QStringLiteral("B.01"))
                             .startsWith(QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGAL/")));
             EXPECT_EQ(e.platform.messageTexts(),
                       QStringList{QStringLiteral("2個のファイルを作成しました。")});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A fresh Env for each case keeps messages, open slots and remembered folders from
        // reaching the next one.
        Env e;
        const QString a = e.dir.writeLines(QString::fromUtf8(c.first), c.lines(0));
        const QString b = e.dir.writeLines(QString::fromUtf8(c.second), c.lines(1));
        // With both files in one folder the case would prove nothing, so this stops the whole
        // test.
        ASSERT_NE(QFileInfo(a).path(), QFileInfo(b).path());
        const QString selection = FileSelection::join({a, b});
        const int form = c.run(e, selection);
        c.check(e, form, a, b, selection);
        // The folder of a, not of b: for "one/a.dat" and "two/b.dat" it is the one ending in
        // "one".
        EXPECT_EQ(e.p.settings.*c.folder, QFileInfo(a).path());
    }
}

} // namespace
} // namespace kestrin
