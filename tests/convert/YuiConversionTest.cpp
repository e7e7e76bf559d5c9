// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/YuiConversion.h"

#include "marks/DirDialog.h"
#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Tests the listing conversion from its parts up to the command. A library number, read from the
// file name or typed into an input box, decides the Command line and the Msg1 caption in the
// header. Below the header stand the listing's lines that pass isYuiDataLine, with their date
// moved to a fixed column, and the rest are dropped. The fixture cases run this through fake
// dialogs into a temporary folder; the last test converts plain bytes and watches the progress
// callback.
TEST(YuiMsg1Line, FollowsTheLibraryTable) {
    // The number appears twice, as four digits and again as F with two, except for 69 and 70,
    // which have the short names SAM and VEN. An empty text means that there is no caption: 90 is
    // a gap inside the range, while 0 and 95 lie outside it.
    struct Case {
        int n;
        const char16_t* line;
    } cases[] = {
        {1, u"Msg1=0001: F01      ＭＩＤＩ規格の曲データ　－０１－"},
        {12, u"Msg1=0012: F12      ＭＩＤＩ規格の曲データ　－１２－"},
        {49, u"Msg1=0049: F49      ＭＩＤＩ規格の曲データ　－４９－"},
        {50, u"Msg1=0050: F50      ＤＴＭ Magazine 専用投稿ボード"},
        {53, u"Msg1=0053: F53      オリジナル曲のデータコーナー　３"},
        {57, u"Msg1=0057: F57      打ち込み用部品集「あると便利！」"},
        {62, u"Msg1=0062: F62      グラフィックＤＡＴＡ　－０２－"},
        {68, u"Msg1=0068: F68      Ｗｉｎｄｏｗｓ’９５対応ソフト３"},
        {69, u"Msg1=0069: SAM      WIN95:ｼｪｱｳｴｱｰ.ｻﾝﾌﾟﾙ版.TEST版.etc"},
        {70, u"Msg1=0070: VEN      WIN95:ﾄﾞﾗｲﾊﾞｰ.DLL.VerUP差分.etc"},
        {72, u"Msg1=0072: F72      ＰＣ９８・音楽関連ＴＯＯＬ　－２"},
        {74, u"Msg1=0074: F74      Ｗｉｎｄｏｗｓ　ＴＯＯＬ　－２－"},
        {77, u"Msg1=0077: F77      ＰＣ９８・各種ＴＯＯＬ　－３－"},
        {78, u"Msg1=0078: F78      ＡＴ互換機・ＤＯＳ／Ｖ　専用－１"},
        {81, u"Msg1=0081: F81      ＤＯＳ互換・各種汎用ＴＯＯＬ－２"},
        {89, u"Msg1=0089: F89      ＯＳ／２（Warp含）関係専用"},
        {90, u""},
        {91, u"Msg1=0091: F91      アニメーション・動画　－１－"},
        {94, u"Msg1=0094: F94      ＰＣＭ・サンプリングＤＡＴＡ－２"},
        {95, u""},
        {0, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yuiMsg1Line(c.n), QString::fromUtf16(c.line)) << c.n;
        // Every line has a Shift-JIS form.
        EXPECT_FALSE(cp932::encode(yuiMsg1Line(c.n)).contains('?')) << c.n;
    }
}

TEST(YuiDataLine, TestAndConversion) {
    const QString tail = QStringLiteral(" YUI00123 夕焼けの海 ﾌﾙｶﾗｰ");
    const QString plain = QStringLiteral("  1:SUNSET.LZH   126K 96/11/28") + tail;
    EXPECT_TRUE(isYuiDataLine(plain));
    // The first 21 characters stay, five blanks follow, then everything from the date on. The date
    // moves from index 22 to 26, so the one blank before it becomes five.
    EXPECT_EQ(convertYuiDataLine(plain),
              QStringLiteral("  1:SUNSET.LZH   126K     96/11/28") + tail);
    EXPECT_EQ(convertYuiDataLine(plain).indexOf(QStringLiteral("96/11/28")), 26); // column 27

    // "/" at character 12 is the file name's dot; the date is the next "/".
    const QString slash = QStringLiteral("  2:ABCDEFG/LZH  88K 96/03/31 YUI00815 夜の街並み ３Ｄ");
    // The same rule with a shorter size field: the first 21 characters already end in a blank, so
    // six blanks stand before the date, which again starts at index 26.
    EXPECT_EQ(convertYuiDataLine(slash),
              QStringLiteral("  2:ABCDEFG.LZH  88K      96/03/31 YUI00815 夜の街並み ３Ｄ"));

    // A full-width Ｆ at character 40 gets two blanks before it.
    QString f =
        QStringLiteral("  3:A.LZH 1K 96/01/02 X") + QString(16, u' ') + QStringLiteral("Ｆ1234567");
    // Makes sure that the sample really has the full-width letter at index 39, character 40;
    // otherwise the next check would test nothing special.
    ASSERT_EQ(f[39], u'Ｆ');
    // This date starts at index 13, inside the 21 characters that are kept, so it appears twice:
    // once in the kept part and again after the five blanks. The 16 blanks before the full-width
    // letter grow to 18.
    EXPECT_EQ(convertYuiDataLine(f), QStringLiteral("  3:A.LZH 1K 96/01/02") + QString(5, u' ') +
                                         QStringLiteral("96/01/02 X") + QString(18, u' ') +
                                         QStringLiteral("Ｆ1234567"));

    // A data line needs at least 42 characters, counted as characters and not bytes, a positive
    // number in the first three, a colon as the fourth, and a slash far enough along to belong to
    // a date. "1E9" passes because the number is read with its exponent, while 0 and -12 fail for
    // not being positive.
    const struct {
        const char16_t* line;
        bool data;
    } tests[] = {
        {u"  1:SUNSET.LZH   126K 96/11/28 YUI00123 夕焼", true}, // 42 characters
        {u"  1:SUNSET.LZH   126K 96/11/28 YUI00123 夕", false},  // 41
        {u"  0:SUNSET.LZH   126K 96/11/28 YUI00123 夕焼けの海", false},
        {u"-12:SUNSET.LZH   126K 96/11/28 YUI00123 夕焼けの海", false},
        {u" 12 SUNSET.LZH   126K 96/11/28 YUI00123 夕焼けの海", false},
        {u"  1:SUNSET.LZH   126K 961128 YUI00123 夕焼けの海です", false},
        {u"1/1:SUNSET.LZH   126K 961128 YUI00123 夕焼けの海です", false}, // "/" at 2
        {u"1E9:SUNSET.LZH   126K 96/11/28 YUI00123 夕焼けの海", true},
        {u"", false},
    };
    for (const auto& t : tests)
        EXPECT_EQ(isYuiDataLine(QString::fromUtf16(t.line)), t.data)
            << QString::fromUtf16(t.line).toStdString();
}

// The first character is skipped whatever it is, and reading stops where the number ends. 0 stands
// for no number found, which makes the command ask for one.
TEST(YuiLibraryFromName, ReadsFromTheSecondCharacter) {
    EXPECT_EQ(yuiLibraryFromName(QStringLiteral("Y12.TXT")), 12);
    EXPECT_EQ(yuiLibraryFromName(QStringLiteral("F069.TXT")), 69);
    EXPECT_EQ(yuiLibraryFromName(QStringLiteral("F12.5.TXT")), 12); // rounded half to even
    EXPECT_EQ(yuiLibraryFromName(QStringLiteral("LIST.TXT")), 0);
    EXPECT_EQ(yuiLibraryFromName(QStringLiteral("Y-0.TXT")), 0);
    // A value too large for an int is held at the largest int and does not wrap round.
    EXPECT_EQ(yuiLibraryFromName(QStringLiteral("Y1E99")), 2147483647);
    EXPECT_EQ(yuiLibraryFromName(QString()), 0);
}

class YuiCommandTest : public ::testing::Test {
protected:
    YuiCommandTest() {
        p.setFrame(&frame);
        p.settings.soundFiles[DatYui] = QStringLiteral("/x/yui.wav");
        QDir().mkpath(dir.file(QStringLiteral("out")));
        // outDir is still empty when this handler is installed. That works because the lambda
        // reads the member when the dialog opens, after the constructor has finished.
        frame.onDir = [this](DirDialog& d) {
            d.onDirChanged(outDir);
            d.onOk();
        };
        outDir = dir.file(QStringLiteral("out"));
    }
    // Writes a listing into the in folder and returns its path. The two heading lines fail the
    // data line test and must vanish, and the rows run 2 then 1 to show that their order is kept
    // and not sorted.
    QString listing(const QString& name) {
        return dir.writeLines(
            QStringLiteral("in/") + name,
            {QStringLiteral("ゆいNET ライブラリ一覧"),
             QStringLiteral(" No ファイル名   ｻｲｽﾞ 日付     ｱｯﾌﾟ者ID コメント"),
             QStringLiteral("  2:TOWN.LZH      88K 96/11/20 YUI00123 夜の街並み"),
             QStringLiteral("  1:SUNSET.LZH   126K 96/11/18 YUI00123 夕焼けの海 ﾌﾙｶﾗｰ")});
    }
    QString out(const QString& name) { return cp932::decode(dir.read(outDir + u'/' + name)); }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
    QString outDir;
};

TEST_F(YuiCommandTest, ConvertsChosenListingsAndNumbersTakenNames) {
    const QString a = listing(QStringLiteral("Y12.TXT"));
    listing(QStringLiteral("Y90.TXT"));
    p.settings.LastDirectory = QStringLiteral("/start");
    // The folder comes first, then the names, separated by NUL characters, as for any multiple
    // choice.
    fake.chooseFile(dir.file(QStringLiteral("in")) + QChar(0) + QStringLiteral("Y12.TXT") +
                    QChar(0) + QStringLiteral("Y90.TXT"));
    YuiConvertCommand(p);
    ASSERT_EQ(fake.fileRequests.size(), 1u);
    const FileDialogRequest& r = fake.fileRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("ゆいNETの999番のﾌｧｲﾙ"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.helpContext, 107);
    EXPECT_EQ(r.initialDir, QStringLiteral("/start"));
    EXPECT_TRUE(r.multiSelect);
    // The dialog opened in the old LastDirectory, and the folder of the chosen files replaces it
    // afterwards.
    EXPECT_EQ(p.settings.LastDirectory, dir.file(QStringLiteral("in")));

    EXPECT_EQ(out(QStringLiteral("Y12.TXT")),
              QStringLiteral("NetName=ゆいNET\r\nCommand=12\r\n"
                             "Msg1=0012: F12      ＭＩＤＩ規格の曲データ　－１２－\r\n"
                             "  2:TOWN.LZH      88K     96/11/20 YUI00123 夜の街並み\r\n"
                             "  1:SUNSET.LZH   126K     96/11/18 YUI00123 夕焼けの海 ﾌﾙｶﾗｰ\r\n"));
    // Library 90 has no caption, so the Msg1 line is left out altogether and the first row follows
    // Command directly.
    EXPECT_TRUE(out(QStringLiteral("Y90.TXT"))
                    .startsWith(QStringLiteral("NetName=ゆいNET\r\nCommand=90\r\n  2:TOWN")));
    EXPECT_EQ(fake.messageTexts().back(), QStringLiteral("2個のファイルを変更しました。"));
    EXPECT_EQ(fake.shown.back().box.icon, Icon::Information);
    EXPECT_EQ(fake.sounds, QStringList{QStringLiteral("/x/yui.wav")});
    // The gauge must be hidden again when the command ends; the count of changes proves that it
    // was in use in between.
    EXPECT_FALSE(p.status.gaugeVisible);
    EXPECT_GT(frame.gaugeChanges, 0);

    // Again into the same folder: numbered names, the first left as it was.
    fake.chooseFile(a);
    YuiConvertCommand(p);
    fake.chooseFile(a);
    YuiConvertCommand(p);
    // A taken name has its extension replaced by the first free number: Y12.TXT is there, so .1 is
    // used, and on the third run .2.
    EXPECT_TRUE(QFileInfo::exists(outDir + QStringLiteral("/Y12.1")));
    EXPECT_TRUE(QFileInfo::exists(outDir + QStringLiteral("/Y12.2")));
    EXPECT_EQ(out(QStringLiteral("Y12.1")), out(QStringLiteral("Y12.TXT")));
}

TEST_F(YuiCommandTest, TheInputBoxAsksUntilANumberAndAnEmptyAnswerSkipsTheListing) {
    const QString a = listing(QStringLiteral("LIST.TXT"));
    const QString b = listing(QStringLiteral("OTHER.TXT"));
    // The three answers are used up in order. "abc" is no number, so LIST.TXT is asked about again
    // and gets 69; the empty answer belongs to OTHER.TXT, which is then skipped and left out of
    // the final count.
    fake.typeInput(QStringLiteral("abc"));
    fake.typeInput(QStringLiteral("69"));
    fake.typeInput(QString());
    ConvertYuiListings(p, {a, b});
    ASSERT_EQ(fake.inputPrompts.size(), 3u);
    EXPECT_EQ(fake.inputPrompts[0],
              a + QStringLiteral("\nライブラリ番号が解りません。\n入力してください。"));
    EXPECT_TRUE(
        out(QStringLiteral("LIST.TXT")).contains(QStringLiteral("Command=69\r\nMsg1=0069: SAM")));
    EXPECT_FALSE(QFileInfo::exists(outDir + QStringLiteral("/OTHER.TXT")));
    EXPECT_EQ(fake.messageTexts().back(), QStringLiteral("1個のファイルを変更しました。"));
}

// Three ways to end without output. Cancelling either dialog is silent, and only choosing the
// source folder shows a message.
TEST_F(YuiCommandTest, CancelAndTheSameFolderWriteNothing) {
    const QString a = listing(QStringLiteral("Y12.TXT"));
    fake.cancelFileDialog();
    YuiConvertCommand(p);
    // A cancelled file dialog ends the command before the folder is asked for.
    EXPECT_EQ(frame.dirDialogs, 0);
    EXPECT_TRUE(fake.shown.empty());

    frame.onDir = [](DirDialog& d) { d.onCancel(); };
    EXPECT_EQ(ConvertYuiListings(p, {a}), 0);
    EXPECT_TRUE(fake.shown.empty());

    outDir = dir.file(QStringLiteral("in"));
    frame.onDir = [this](DirDialog& d) {
        d.onDirChanged(outDir);
        d.onOk();
    };
    EXPECT_EQ(ConvertYuiListings(p, {a}), 0);
    EXPECT_EQ(fake.messageTexts(),
              QStringList{QStringLiteral("同じディレクトリには作成できません。")});
    EXPECT_EQ(fake.shown.back().box.icon, Icon::Critical);
    EXPECT_TRUE(fake.sounds.isEmpty());
    // The source folder still holds the one listing, so nothing was written next to it.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("in"))).entryList(QDir::Files).size(), 1);
}

TEST_F(YuiCommandTest, AnUnreadableListingIsReportedAndNotCounted) {
    const QString a = listing(QStringLiteral("Y12.TXT"));
    const QString missing = dir.file(QStringLiteral("in/Y13.TXT"));
    // The missing file comes first, which shows that a failed read does not stop the listings
    // after it.
    ConvertYuiListings(p, {missing, a});
    const QStringList texts = fake.messageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(u'「' + missing + QStringLiteral("」\n")));
    EXPECT_EQ(texts[1], QStringLiteral("1個のファイルを変更しました。"));
    // The failed listing must not leave an empty output behind either.
    EXPECT_FALSE(QFileInfo::exists(outDir + QStringLiteral("/Y13.TXT")));
}

TEST(YuiListing, GaugeFollowsTheBytesAndLineEndsAreCrLf) {
    // The rows end in a bare LF, so each CR LF counted below was put there by the conversion. Each
    // row is longer than 42 characters and passes the data line test.
    QByteArray in;
    for (int i = 0; i < 50; ++i)
        in += cp932::encode(QStringLiteral("%1:FILE%1.LZH    12K 96/01/01 YUI00001 コメントです")
                                .arg(i + 1, 3)) +
              "\n";
    std::vector<int> seen;
    const QByteArray out = ConvertYuiListing(in, 95, [&](int p) { seen.push_back(p); });
    EXPECT_TRUE(
        cp932::decode(out).startsWith(QStringLiteral("NetName=ゆいNET\r\nCommand=95\r\n  1:")));
    // 50 rows and two header lines make 52. Library 95 has no caption, so there is no Msg1 line,
    // and one dropped row would show up in this count.
    EXPECT_EQ(out.count("\r\n"), 52);
    ASSERT_FALSE(seen.empty());
    // The percentage may repeat but never falls, and it does not go past 100.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 100);
}

} // namespace
} // namespace kestrin
