// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/PackConversion.h"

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

// Tests pack conversion at three depths. packLineKind and recognisePack are asked what sort of
// pack some text is, ConvertPack turns one file's bytes into named outputs held in memory, and the
// fixture cases at the end run the commands through fake dialogs into a temporary folder. The
// in-memory cases pass their input through a helper that encodes it as CP932 with CR LF ends, and
// decode the outputs again, so expectations read as plain text yet still pin the line ends.
// ConvertPack takes a callback telling it which names are in use, which lets name clashes be
// tested without a disk.
QByteArray lines(const QStringList& ls) {
    QByteArray b;
    for (const QString& l : ls) {
        cp932::encodeAppend(l, b);
        b += "\r\n";
    }
    return b;
}

// Decodes the whole output without splitting it, so a comparison also covers header order and the
// final CR LF.
QString text(const PackOutput& o) {
    return cp932::decode(o.bytes);
}

// The last word, FGAL, comes out in the Command line with the library number behind it, as in
// Command=FGAL/3. The line as a whole, its run of 30 blanks included, becomes Msg1.
const QString kForum =
    QStringLiteral("＜画像フォーラム＞") + QString(30, u' ') + QStringLiteral("FGAL");

// Builds a table of libraries, a dash line that ends the table, then one data line per library.
// Numbers are padded to two characters, so library 3 is " 3" both in its table row and in its data
// line; that number is what joins the two.
QStringList niftyFile(int libraries) {
    QStringList l{kForum, QStringLiteral("FORUM>LIB")};
    for (int n = 1; n <= libraries; ++n)
        l << QStringLiteral("%1  ライブラリ%1").arg(n, 2);
    l << QStringLiteral("-----");
    for (int n = 1; n <= libraries; ++n)
        l << QStringLiteral("%1    12  ABC01234 96/11/28  123456   10 B CAT%1.LZH  ねこ").arg(n, 2);
    return l;
}

// Two orders are pinned here. Within one line, a mark of a later kind beats an earlier one:
// full-width brackets alone give Nifty, with PCVAN/# they give PcVan, and Sig-Address together
// with PCVAN/# gives TokyoBbs. The opening bracket without its closing one is no mark.
TEST(PackKind, TheFirstMarkedLineDecidesAndTheLaterRowWins) {
    const struct {
        const char16_t* line;
        PackKind kind;
    } cases[] = {
        {u"  ＜画像フォーラム＞   FGAL  ", PackKind::Nifty},
        {u"＜画像", PackKind::None},
        {u"PCVAN/SIG/LIB1/#0012", PackKind::PcVan},
        {u"＜ＸＸ＞ PCVAN/#1", PackKind::PcVan},
        {u"Direct-Jump: @CG", PackKind::TokyoBbs},
        {u"Sig-Address PCVAN/#", PackKind::TokyoBbs},
        {u" FORUM>LIB ", PackKind::Nifty},
        {u"番号　総数　登録済　最新　　ライブラリ名", PackKind::Nifty},
        {u"日付     回数  表題                                             連番", PackKind::People},
        {u"No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］",
         PackKind::TokyoBbs},
        {u"plain text", PackKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(packLineKind(QString::fromUtf16(c.line)), c.kind)
            << QString::fromUtf16(c.line).toStdString();
    // Across lines the first marked one settles the kind: "hello" is passed over, Direct-Jump
    // gives TokyoBbs, and the Nifty mark after it no longer counts.
    EXPECT_EQ(recognisePack(lines({QStringLiteral("hello"), QStringLiteral("Direct-Jump @X"),
                                   QStringLiteral("FORUM>LIB")})),
              PackKind::TokyoBbs);
    // Bytes that form no proper text must end in None. 0x81 starts a two-byte character in
    // Shift-JIS, and the CR behind it is no valid second byte.
    EXPECT_EQ(recognisePack(QByteArray("\xff\xfe\x81\r\n\n")), PackKind::None);
}

TEST(PackNifty, OneFilePerLibraryWithFourHeaderLines) {
    // The empty callback means that no name is in use, so each output keeps the input's stem with
    // the two-digit library number as its extension.
    const PackResult r = ConvertPack(lines(niftyFile(3)), QStringLiteral("NIFTY.TXT"), {});
    ASSERT_EQ(r.outputs.size(), 3u);
    EXPECT_EQ(r.outputs[0].name, QStringLiteral("NIFTY.01"));
    EXPECT_EQ(r.outputs[2].name, QStringLiteral("NIFTY.03"));
    // The data line loses its first three characters, the library number and one blank: " 3    12
    // ABC" becomes "   12  ABC". The table row is copied whole behind Msg2=, leading blank
    // included.
    EXPECT_EQ(text(r.outputs[2]),
              QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGAL/3\r\nMsg1=") + kForum +
                  QStringLiteral("\r\nMsg2= 3  ライブラリ 3\r\n"
                                 "   12  ABC01234 96/11/28  123456   10 B CAT 3.LZH  ねこ\r\n"));
    EXPECT_TRUE(r.failure.isEmpty());

    // Names in use get the number in front.
    const PackResult again = ConvertPack(lines(niftyFile(2)), QStringLiteral("NIFTY.TXT"),
                                         [](const QString& n) { return n.startsWith(u'N'); });
    // The callback refuses each name that starts with N, so NIFTY.01 and NIFTY.02 both fail. Only
    // the stem is replaced; the extension still tells the library, which is why both files can
    // carry the number 1.
    EXPECT_EQ(again.outputs[0].name, QStringLiteral("1.01"));
    EXPECT_EQ(again.outputs[1].name, QStringLiteral("1.02"));
}

// A table that lists one library many times gives a file per row, each numbered with the next
// name that is neither handed out nor in the folder.
TEST(PackNifty, ARowRepeatedManyTimesIsNumberedInTurn) {
    // No data lines follow the table, so this also shows that a table row is enough to produce a
    // file.
    QStringList l{kForum, QStringLiteral("FORUM>LIB")};
    const int rows = 300;
    for (int i = 0; i < rows; ++i)
        l << QStringLiteral(" 1  ライブラリ 1");
    l << QStringLiteral("-----");
    const PackResult r =
        ConvertPack(lines(l), QStringLiteral("NIFTY.TXT"), [](const QString& name) {
            return name == u"3.01"; // a file of that name is in the folder
        });
    ASSERT_EQ(r.outputs.size(), size_t(rows));
    EXPECT_EQ(r.outputs[0].name, QStringLiteral("NIFTY.01"));
    EXPECT_EQ(r.outputs[1].name, QStringLiteral("1.01"));
    EXPECT_EQ(r.outputs[3].name, QStringLiteral("4.01")) << "3.01 is taken";
    // The first row keeps the stem NIFTY and the next two take 1 and 2. As 3.01 is refused, the
    // output at index 3 gets 4, and from there on the number is the index plus one: index 299
    // gives 300.01.
    EXPECT_EQ(r.outputs.back().name, QString::number(rows) + QStringLiteral(".01"));
}

// Two kinds of unplaced line are told apart. Library 31 is in the table but past the limit of
// thirty, so its data lines are only counted; library 5 has no table row, so its line is quoted in
// the failure text. Neither stops library 1 from being converted.
TEST(PackNifty, LibrariesPastThirtyAndLinesWithoutARow) {
    QStringList l{kForum,
                  QStringLiteral(" 1  one"),
                  QStringLiteral("31  too many"),
                  QStringLiteral("-----"),
                  QStringLiteral(" 1 a"),
                  QStringLiteral("31 b"),
                  QStringLiteral("31 c"),
                  QStringLiteral(" 5 no row")};
    const PackResult r = ConvertPack(lines(l), QStringLiteral("N"), {});
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(r.outputs[0].name, QStringLiteral("N.01"));
    // Just the data lines "31 b" and "31 c" count here, not the table row of library 31.
    EXPECT_EQ(r.overLimitLines, 2);
    EXPECT_TRUE(r.failure.contains(QStringLiteral(" 5 no row")));
    EXPECT_TRUE(text(r.outputs[0]).endsWith(QStringLiteral("Msg2= 1  one\r\na\r\n")));
}

// The table's last library is converted like any other; the one after it is only counted.
TEST(PackNifty, LibraryThirtyIsConvertedAndThirtyOneCounted) {
    // The numbers sit on both sides of the limit, so a limit that is off by one would change
    // either the number of outputs or the count of skipped lines.
    QStringList l{kForum};
    for (int n = 1; n <= 31; ++n)
        l << QStringLiteral("%1  library %1").arg(n, 2);
    l << QStringLiteral("-----") << QStringLiteral("30 last") << QStringLiteral("31 past")
      << QStringLiteral("31 past too");
    const PackResult r = ConvertPack(lines(l), QStringLiteral("N"), {});
    ASSERT_EQ(r.outputs.size(), 30u);
    EXPECT_EQ(r.outputs.back().name, QStringLiteral("N.30"));
    EXPECT_TRUE(text(r.outputs.back()).endsWith(QStringLiteral("Msg2=30  library 30\r\nlast\r\n")))
        << text(r.outputs.back()).toStdString();
    EXPECT_EQ(r.overLimitLines, 2);
    // Lines past the limit are not failures; they are reported through overLimitLines alone.
    EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
}

// The key before "/#" names the library, and the text behind it starts with the four-digit entry
// number.
QString pcvanLine(const QString& key, const QString& t) {
    return key + QStringLiteral("/#") + t;
}

TEST(PackPcVan, KeysMakeLibrariesAndLinesAreReshaped) {
    // t: number (1-4), two skipped, 38 kept (7-44), one skipped, the rest (46-).
    const QString body =
        QStringLiteral("0012xx") + QString(38, u'a') + u'y' + QStringLiteral("GAME.LZH ゲーム");
    const QString doc = QStringLiteral("0013  README.DOC");
    // The third line changes the key and the fourth returns to the first one. That gives three
    // libraries and not two, because a return to an earlier key starts a new output. The line with
    // nothing before "/#" adds none.
    const QStringList l{pcvanLine(QStringLiteral("PCVAN/SIGXX/LIB3"), body),
                        pcvanLine(QStringLiteral("PCVAN/SIGXX/LIB3"), doc),
                        pcvanLine(QStringLiteral("PCVAN/OTHER/L"), QStringLiteral("0001")),
                        pcvanLine(QStringLiteral("PCVAN/SIGXX/LIB3"), QStringLiteral("0100")),
                        QStringLiteral("/#0002 no key")};
    const PackResult r = ConvertPack(lines(l), QStringLiteral("PCVAN.TXT"), {});
    ASSERT_EQ(r.outputs.size(), 3u);
    // The extension is the first three characters of the key's second part: SIGXX gives SIG, OTHER
    // gives OTH. The third output has the same key as the first, finds PCVAN.SIG handed out
    // already and becomes 1.SIG.
    EXPECT_EQ(r.outputs[0].name, QStringLiteral("PCVAN.SIG"));
    EXPECT_EQ(r.outputs[1].name, QStringLiteral("PCVAN.OTH"));
    EXPECT_EQ(r.outputs[2].name, QStringLiteral("1.SIG"));
    // "0012" turns into "  12.", without leading zeros and right-aligned in four characters. The
    // 38 kept characters follow, then nine blanks, then the text from character 46 on; the x and y
    // fillers mark the skipped places and must not show up. The comparison is exact, so the
    // README.DOC line is expected to be absent.
    EXPECT_EQ(text(r.outputs[0]),
              QStringLiteral("NetName=PC-VAN\r\nCommand=PCVAN/SIGXX/LIB3\r\nMsg1=PCVAN/SIGXX/LIB3"
                             "\r\n  12.") +
                  QString(38, u'a') + QString(9, u' ') + QStringLiteral("GAME.LZH ゲーム\r\n"));
    // A line that ends after its number still gets the dot and the nine blanks. The missing 38
    // characters are not padded.
    EXPECT_TRUE(
        text(r.outputs[2])
            .endsWith(QStringLiteral("\r\n 100.") + QString(9, u' ') + QStringLiteral("\r\n")));
}

// The extension comes from text inside the input, so it could hold a path separator or dots. These
// keys try to make a name that means another folder.
TEST(PackPcVan, KeysFromTheFileNeverLeaveTheFolder) {
    const QStringList l{pcvanLine(QStringLiteral("A/.."), QStringLiteral("0001")),
                        pcvanLine(QStringLiteral("A:"), QStringLiteral("0001")),
                        pcvanLine(QStringLiteral("A/\x01/x"), QStringLiteral("0001"))};
    const PackResult r = ConvertPack(lines(l), QStringLiteral("P.TXT"), {});
    ASSERT_EQ(r.outputs.size(), 3u);
    for (const PackOutput& o : r.outputs) {
        // The loop states the general rule for each name, and the exact names are pinned after it.
        EXPECT_FALSE(o.name.contains(u'/')) << o.name.toStdString();
        EXPECT_NE(o.name, QStringLiteral(".."));
        EXPECT_NE(o.name, QStringLiteral("."));
    }
    // The stem P and its dot stay in front of whatever the key supplies, so ".." gives "P..." and
    // not a parent folder. "A:" has no second part, which leaves the extension empty. In the last
    // key the control character and the slash behind it come out as a single underscore.
    EXPECT_EQ(r.outputs[0].name, QStringLiteral("P..."));
    EXPECT_EQ(r.outputs[1].name, QStringLiteral("P."));
    EXPECT_EQ(r.outputs[2].name, QStringLiteral("P._x"));
}

// Each of the 32 keys has two lines. Libraries 31 and 32 are skipped, so the count is four lines,
// not two libraries.
TEST(PackPcVan, TheThirtyFirstLibraryIsSkippedAndCounted) {
    QStringList l;
    for (int k = 1; k <= 32; ++k)
        l << pcvanLine(QStringLiteral("PCVAN/S%1").arg(k), QStringLiteral("0001"))
          << pcvanLine(QStringLiteral("PCVAN/S%1").arg(k), QStringLiteral("0002"));
    const PackResult r = ConvertPack(lines(l), QStringLiteral("P"), {});
    EXPECT_EQ(r.outputs.size(), 30u);
    EXPECT_EQ(r.overLimitLines, 4);
}

TEST(PackTokyo, HeaderPartThenEntriesWithoutDeletedOrBlankLines) {
    // The list is a heading part, a column line, then entries. Each kind of line that must be
    // dropped or trimmed occurs once: an entry flagged with an asterisk, a line of blanks, and an
    // entry with blanks at its end.
    const QStringList l{
        QStringLiteral("東京BBS データ一覧"),
        QStringLiteral("ＣＧボード (CG)"),
        QStringLiteral("Sig-Address: TOKYO"),
        QStringLiteral("Direct-Jump: @OLD"),
        QStringLiteral("Direct-Jump: @ CG       rest"),
        QStringLiteral(
            "No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］"),
        QStringLiteral("･･･12  96/11/28 12:34  T TKB00123  夜景 ＣＧ  "),
        QStringLiteral("･･･11  96/11/27 12:34  * TKB00123  削除済み"),
        QStringLiteral("   "),
        QStringLiteral("･･･10  96/11/26 10:00    TKB00777  花")};
    const PackResult r = ConvertPack(lines(l), QStringLiteral("TOKYO.TXT"), {});
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(r.outputs[0].name, QStringLiteral("TOKYO.dat"));
    // Command is CG, from the second Direct-Jump line: the blank after the @ is skipped and "rest"
    // is cut off. Msg1 is the board's own line, not the list heading above it. The first entry has
    // lost its trailing blanks.
    EXPECT_EQ(text(r.outputs[0]),
              QStringLiteral("NetName=東京BBS\r\nCommand=CG\r\nMsg1=ＣＧボード (CG)\r\n"
                             "･･･12  96/11/28 12:34  T TKB00123  夜景 ＣＧ\r\n"
                             "･･･10  96/11/26 10:00    TKB00777  花\r\n"));
    const PackResult again = ConvertPack(lines(l), QStringLiteral("TOKYO.TXT"),
                                         [](const QString& n) { return n == u"TOKYO.dat"; });
    // Here the number replaces the extension, whereas the other two kinds put it in place of the
    // stem.
    EXPECT_EQ(again.outputs[0].name, QStringLiteral("TOKYO.1"));
}

// Answers the folder dialog with outDir on its own, so a test only has to queue the file dialog or
// pass the paths directly.
class PackCommandTest : public ::testing::Test {
protected:
    PackCommandTest() {
        p.setFrame(&frame);
        p.settings.soundFiles[DatPack] = QStringLiteral("/x/pack.wav");
        outDir = dir.file(QStringLiteral("out"));
        QDir().mkpath(outDir);
        // The lambda captures this and reads outDir when the dialog opens, so a test can point to
        // another folder later without installing a new handler.
        frame.onDir = [this](DirDialog& d) {
            d.onDirChanged(outDir);
            d.onOk();
        };
    }
    test::TempDir dir;
    // fake has to be declared before p, which takes it in its initialiser. Members are destroyed
    // in reverse order, so p also goes before the fake and the frame it was given.
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
    QString outDir;
};

TEST_F(PackCommandTest, WritesEveryLibraryAndCountsThem) {
    const QString nifty = dir.writeLines(QStringLiteral("in/NIFTY.TXT"), niftyFile(3));
    const QString people = dir.writeLines(
        QStringLiteral("in/PEOPLE.TXT"),
        {QStringLiteral("日付     回数  表題") + QString(45, u' ') + QStringLiteral("連番")});
    // A multiple choice arrives as one string: the folder, then each file name, with NUL
    // characters between them.
    fake.chooseFile(dir.file(QStringLiteral("in")) + QChar(0) + QStringLiteral("NIFTY.TXT") +
                    QChar(0) + QStringLiteral("PEOPLE.TXT"));
    PackConvertCommand(p);
    const FileDialogRequest& r = fake.fileRequests.at(0);
    EXPECT_EQ(r.title, QStringLiteral("PACK13000のﾃﾞｰﾀﾌｧｲﾙ"));
    EXPECT_EQ(r.filterIndex, 6);
    EXPECT_EQ(r.helpContext, 108);
    // PEOPLE.TXT is of a kind that is recognised but not converted, so it is refused by its full
    // path. The other input still goes through, and the closing message counts the files made, not
    // the inputs read.
    EXPECT_EQ(fake.messageTexts(),
              (QStringList{u'「' + people +
                               QStringLiteral("」\n「NIFTY,PC-VAN,東京BBS」以外、変更できません。\n"
                                              "メモ帳などで作成してください。"),
                           QStringLiteral("3個のファイルを作成しました。")}));
    EXPECT_EQ(fake.shown[0].box.icon, Icon::Information);
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files),
              (QStringList{QStringLiteral("NIFTY.01"), QStringLiteral("NIFTY.02"),
                           QStringLiteral("NIFTY.03")}));
    // One sound for the whole run, though it had two inputs and made three files.
    EXPECT_EQ(fake.sounds, QStringList{QStringLiteral("/x/pack.wav")});

    fake.shown.clear();
    // The second run meets the names of the first on disk, so the files are numbered: NIFTY.03 is
    // taken and 1.03 appears. The result is the number of files written, three from the one usable
    // input.
    EXPECT_EQ(ConvertPackFiles(p, {nifty, people}), 3);
    EXPECT_TRUE(QFileInfo::exists(outDir + QStringLiteral("/1.03")));
}

TEST_F(PackCommandTest, FailuresAndTheLimitAreReportedAfterTheirInput) {
    // One input with all three outcomes: library 1 is converted, library 40 is past the limit with
    // one data line, and library 7 has no table row.
    QStringList l{kForum,
                  QStringLiteral(" 1  one"),
                  QStringLiteral("40  far"),
                  QStringLiteral("-----"),
                  QStringLiteral(" 1 a"),
                  QStringLiteral("40 b"),
                  QStringLiteral(" 7 no row")};
    const QString in = dir.writeLines(QStringLiteral("in/N.TXT"), l);
    EXPECT_EQ(ConvertPackFiles(p, {in}), 1);
    const QStringList texts = fake.messageTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral(" 7 no row")));
    EXPECT_EQ(texts[1], QStringLiteral("ライブラリが30を超えるため、1行を変換できませんでした。"));
    EXPECT_EQ(fake.shown[1].box.icon, Icon::Information);
    EXPECT_EQ(texts[2], QStringLiteral("1個のファイルを作成しました。"));

    // The same folder is refused before anything is read.
    fake.shown.clear();
    // The input's own folder is now the target. The result is 0 and the refusal is the only
    // message, without a closing count.
    outDir = dir.file(QStringLiteral("in"));
    EXPECT_EQ(ConvertPackFiles(p, {in}), 0);
    EXPECT_EQ(fake.messageTexts(),
              QStringList{QStringLiteral("同じディレクトリには作成できません。")});
}

} // namespace
} // namespace kestrin
