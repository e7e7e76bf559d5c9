// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/DeletionFile.h"
#include "import/LogImport.h"
#include "import/NetDetect.h"
#include "support/ChildProcess.h"
#include "support/SystemText.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace kestrin::test {
namespace {

// Tests which network a log is taken to come from, and the whole log import as a user sees it.
// Tests write small logs, open forms with known entries, queue answers for the questions they
// expect and call ImportLogs. They then check the forms, the messages shown and the deletion file
// of the day. The date is passed in, so kToday fixes that file's name and the year of its header.
// Tests that need a full disk or ordinary user rights run in a child process and return their
// checks as a result.
const QDate kToday(2026, 12, 20);
// Title and heading together name the library: FGAL from the end of the title and 3 from "LIB  3"
// give the key "FGAL/3" that the tests open forms with.
const QString kTitle =
    QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL");
const QString kHeading = QStringLiteral("－ LIB  3 ＲＰＧ －");
// Shown once for each log whose net cannot be imported: a People log (net 3) gets the same text as
// a log without a known banner (net 0).
const QString kRefusal = QStringLiteral(
    "「NIFTY,PC-VAN,ゆいNET,東京BBS」以外、変更できません。\nメモ帳などで作成してください。");
// Closes an import whose counters of added, updated and deleted entries all stay at zero, even if
// lines were refused because the file was full.
const QString kNoChange = QStringLiteral("追加、更新する必要のあるデータが見つかりません。");

class LogImportTest : public ImportTest {
protected:
    QString log(const QString& name, const QStringList& lines) {
        return dir.writeLines(name, lines);
    }
    // The order of lines matters: the banner decides the net, title and heading choose the
    // library, and entry lines belong to the heading above them. Each number becomes an entry with
    // count 1, so a form that already holds the same entry with count 1 does not change.
    QString niftyLog(const QString& name, const QList<int>& numbers) {
        QStringList lines{QStringLiteral("ようこそNIFTY-Serveへ"), kTitle, kHeading};
        for (int n : numbers)
            lines << nifLine(n, 1);
        return log(name, lines);
    }
    // Holds for imports dated kToday. A test that imports on another day has to build the path
    // from that day.
    QString deletionPath() const {
        return dir.path() + QStringLiteral("/home/") + DeletionFile::fileName(kToday);
    }
    QStringList messages() const { return platform.messageTexts(); }
};

TEST(DetectNet, BannersDecideTheNet) {
    struct Case {
        QStringList lines;
        int net;
    };
    // Blanks around a banner are ignored, ideographic ones too, but the text inside has to match:
    // five spaces before TOP give net 1, four give 0. More text after a banner also gives 0. Where
    // a log holds two banners the earlier one wins, so the 東京BBS line ahead of the NIFTY-Serve one
    // gives 5.
    const Case cases[] = {
        {{QStringLiteral("ようこそNIFTY-Serveへ")}, 1},
        {{QStringLiteral("   by NIFTY Corporation   ")}, 1},
        {{QStringLiteral("NIFTY-Serve     TOP")}, 1},
        {{QStringLiteral("NIFTY-Serve    TOP")}, 0},
        {{QStringLiteral("　＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)　")},
         2}, // centred with ideographic spaces
        {{QStringLiteral("ＰＣ－ＶＡＮはＮＥＣ提供の総合パーソナル通信サービスです")}, 2},
        {{QStringLiteral("★☆★ようこそＰＣ－ＶＡＮワールドへ★☆★")}, 2},
        {{QStringLiteral(
             "＝＝＝＝＝　Ｐｅｏｐｌｅにご参加いただきありがとうございます。　＝＝＝＝＝")},
         3},
        {{QStringLiteral("===  Peopleからのお知らせ")}, 3},
        {{QStringLiteral("1. ようこそPeopleへ               2. メール＆コミュニケーション")}, 3},
        {{QStringLiteral(
             "＄＄＄＄　　 　Ｗｅｌｃｏｍｅ　ｔｏ　ｔｈｉｓ　ゆい　Ｗｏｒｌｄ！　　  ＄＄＄＄")},
         4},
        {{QStringLiteral("◆　 《鎌倉》　ゆいＮＥＴ　 ◆           SINCE 1991.12.1")}, 4},
        {{QStringLiteral("％％「ゆいＮＥＴの時間制限案内」％％")}, 4},
        {{QStringLiteral("☆ Ｈello Ｅverybody！ This is the Ｔokyo Ｃity's Ｊoyful Ｎetwork．")},
         5},
        {{QStringLiteral("◆ 東京BBSは御希望のボードをお作りしています。ID:ｼﾝｷｾｯﾁｸﾝまでお気軽に")},
         5},
        {{QStringLiteral("―――― TOKYO  BBS ――――")}, 5},
        {{QStringLiteral("ようこそ"),
          QStringLiteral("◆ 東京BBSは御希望のボードをお作りしています。ID:ｼﾝｷｾｯﾁｸﾝまでお気軽に"),
          QStringLiteral("ようこそNIFTY-Serveへ")},
         5},
        {{QStringLiteral("ようこそNIFTY-Serveへです")}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectNetInLog(logBytes(c.lines)), c.net) << c.lines.join(u'|').toStdString();
    // A path that cannot be read gives 0, the same as a log without a banner, so the caller cannot
    // tell the two apart from this result.
    EXPECT_EQ(DetectNet(QStringLiteral("/nonexistent/x.log")), 0);
}

// One bad log does not end the import: the remaining logs are still merged, and the summary counts
// what they brought.
TEST_F(LogImportTest, PeopleAndUnknownLogsAreRefusedAndTheOthersImported) {
    const QString people =
        log(QStringLiteral("people.log"), {QStringLiteral("===  Peopleからのお知らせ")});
    const QString unknown = log(QStringLiteral("plain.log"), {QStringLiteral("hello")});
    const int f = openForm(1, QStringLiteral("FGAL/3"), {});
    const QString nifty = niftyLog(QStringLiteral("n.log"), {2, 1});
    // The missing log stands second in the list, yet both refusals are expected ahead of its
    // error. The nets of the logs are therefore judged before the import reports that a file
    // cannot be opened.
    const ImportCounters c =
        ImportLogs(p, {people, dir.file(QStringLiteral("missing.log")), unknown, nifty}, kToday);
    EXPECT_EQ(c.added, 2);
    EXPECT_EQ(messages(),
              QStringList({kRefusal, kRefusal,
                           QStringLiteral("「") + dir.file(QStringLiteral("missing.log")) +
                               QStringLiteral("」\n") + systemText(ENOENT),
                           QStringLiteral("2個追加、0個更新、0個消去しました。")}));
    EXPECT_EQ(platform.shown.back().box.icon, Icon::Information);
    // While merging, a changed form carries a star in its caption. By the end of the import the
    // star is gone from the stored caption and the change is kept in `changed`.
    EXPECT_EQ(p.forms[f].caption, QStringLiteral("NIFTY-Serve [X.DAT]"));
    EXPECT_TRUE(p.forms[f].changed);
    EXPECT_TRUE(platform.sounds.back().endsWith(QStringLiteral("tada.wav")));
    // Each rise of the wait depth has to be matched by a fall, also when some of the logs were
    // refused or missing.
    EXPECT_EQ(platform.waitDepth, 0);
}

TEST_F(LogImportTest, NothingToChangeSaysSoAndLeavesTheCounters) {
    // The stored entry equals the listed one in number, text and count, so the merge finds nothing
    // to do.
    const int f = openForm(1, QStringLiteral("FGAL/3"), {{nifLine(1, 1), MarkState::Unmarked}});
    // A marker text: if the import rewrote the status line without a change, "keep" would be gone.
    p.status.counters[0] = QStringLiteral("keep");
    ImportLogs(p, {niftyLog(QStringLiteral("n.log"), {1})}, kToday);
    EXPECT_EQ(messages(), QStringList({kNoChange}));
    EXPECT_EQ(p.status.counters[0], QStringLiteral("keep"));
    EXPECT_FALSE(p.forms[f].changed);
    // The day's file is needed for records of removed marked entries; with none written, no file
    // may remain.
    EXPECT_FALSE(QFileInfo::exists(deletionPath()));
}

// The first log creates the library and the third has to find it again, although no window exists
// for it yet. A second question would have no queued answer.
TEST_F(LogImportTest, ALibraryFoundInTwoLogsGoesIntoOneNewFileAfterOneQuestion) {
    // The queued text is the part of the question to be matched; it shows the log's name in upper
    // case.
    platform.answer(Answer::Yes, QStringLiteral("「A.LOG」に「FGAL/3」"));
    openForm(4, QStringLiteral("7"), {}); // slot 1 is taken
    // Starting on the other form makes the later move to slot 2 visible.
    p.CurrentForm = 1;
    const ImportCounters c = ImportLogs(p,
                                        {niftyLog(QStringLiteral("a.log"), {5, 4}),
                                         log(QStringLiteral("b.log"), {QStringLiteral("nothing")}),
                                         niftyLog(QStringLiteral("c.log"), {3})},
                                        kToday);
    // Entries 5 and 4 come from the first log and 3 from the last; the log without a banner adds
    // nothing.
    EXPECT_EQ(c.added, 3);
    const FormSlot& s = p.forms[2];
    EXPECT_EQ(s.caption, QStringLiteral("NIFTY-Serve [New File]"));
    EXPECT_TRUE(s.changed);
    // windowCaption() puts the star in front for a changed form, while `caption` itself stays
    // plain.
    EXPECT_EQ(s.windowCaption(), QStringLiteral("*NIFTY-Serve [New File]"));
    EXPECT_EQ(s.entryCount(), 3);
    // Slot 1 was taken, so the new file gets slot 2, and its window is made once although two logs
    // fed it.
    EXPECT_EQ(frame.created, std::vector<int>({2}));
    EXPECT_EQ(p.forms.OpenDataCount, 2);
    EXPECT_EQ(p.CurrentForm, 2);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    1/    3"));
    EXPECT_EQ(messages().back(), QStringLiteral("3個追加、0個更新、0個消去しました。"));
}

TEST_F(LogImportTest, TheLastFileCreatedBecomesCurrent) {
    platform.answer(Answer::Yes);
    platform.answer(Answer::Yes);
    // One title serves both headings: the second heading changes the library from FGAL/3 to FGAL/4
    // while FGAL is carried on. Entry 1 appears under each and goes into a separate file.
    const QString l = log(QStringLiteral("two.log"),
                          {QStringLiteral("ようこそNIFTY-Serveへ"), kTitle, kHeading, nifLine(1, 1),
                           QStringLiteral("－ LIB  4 別 －"), nifLine(1, 1)});
    ImportLogs(p, {l}, kToday);
    EXPECT_EQ(frame.created, std::vector<int>({1, 2}));
    // The windows are made in slot order, 1 and then 2, and the last one made is left current.
    EXPECT_EQ(p.CurrentForm, 2);
    // The library number is padded to two digits in the suggested name, 4 becoming "04", and the
    // path of a new file starts with a star.
    EXPECT_EQ(p.forms[2].path, QStringLiteral("*FGAL.04"));
    EXPECT_TRUE(p.forms[1].changed && p.forms[2].changed);
    EXPECT_GT(frame.menuChanges, 0);
}

TEST_F(LogImportTest, ANewFileWhoseWindowCannotBeMadeIsClosedAgain) {
    platform.answer(Answer::Yes);
    // The entries are merged before the window is made, so a failure here has to undo a form that
    // already holds data.
    frame.failCreate = true;
    ImportLogs(p, {niftyLog(QStringLiteral("n.log"), {1})}, kToday);
    // Index 0 is the question whether to add the library; the error follows it.
    EXPECT_EQ(messages().at(1), QStringLiteral("メモリが足りません。このファイルを閉じます。"));
    EXPECT_FALSE(p.forms[1].inUse());
    EXPECT_EQ(p.forms.OpenDataCount, 0);
    // Closing the form has to take its entry out of the shared totals as well, or later counts
    // would be too high.
    EXPECT_EQ(p.forms.totals().entryCount, 0);
}

// Both logs name board 3, so the key alone cannot tell them apart. The net is part of the choice,
// which is why two questions are queued and two forms result.
TEST_F(LogImportTest, ABoardNumberOfAnotherNetIsAnotherLibrary) {
    platform.answer(Answer::Yes, QStringLiteral("「3」"));
    platform.answer(Answer::Yes, QStringLiteral("「3」"));
    const QString yui =
        log(QStringLiteral("yui.log"), {QStringLiteral("％％「ゆいＮＥＴの時間制限案内」％％"),
                                        QStringLiteral("0003: F03      ボード"), yuiLine(1, 1)});
    const QString tky =
        log(QStringLiteral("tky.log"),
            {QStringLiteral("―――― TOKYO  BBS ――――"), QStringLiteral("Direct-Jump @3"), tkyLine(1)});
    ImportLogs(p, {yui, tky}, kToday);
    EXPECT_EQ(p.forms[1].net, 4);
    EXPECT_EQ(p.forms[2].net, 5);
    EXPECT_EQ(p.forms[2].entry(1), tkyLine(1));
}

TEST_F(LogImportTest, TheDayDeletionFileGrowsAndIsLeftOutWhenEmpty) {
    // An earlier import of the day left one record, its last line without a line end.
    const QByteArray earlier = cp932::encode(DeletionFile::headerLine(kToday) +
                                             QStringLiteral("\r\nゆいNET 50 earlier record"));
    // Without a line end after the earlier record, a new record added directly would run on in the
    // same line.
    dir.write(QStringLiteral("home/") + DeletionFile::fileName(kToday), earlier);
    // The log lists 3 and 1, so entry 2 between them counts as withdrawn. It is marked, and
    // therefore leaves a record as well as the form.
    const int f = openForm(1, QStringLiteral("FGAL/3"),
                           {{nifLine(3, 1), MarkState::Unmarked},
                            {nifLine(2, 1), MarkState::ExistingMark},
                            {nifLine(1, 1), MarkState::Unmarked}});
    ImportLogs(p, {niftyLog(QStringLiteral("n.log"), {3, 1})}, kToday);
    // The import first ends the open line, then adds its record. The header is not written again.
    EXPECT_EQ(cp932::decode(dir.read(deletionPath())),
              DeletionFile::headerLine(kToday) +
                  QStringLiteral("\r\nゆいNET 50 earlier record\r\n") +
                  QStringLiteral("NIFTY-Serve FGAL/3 ") + nifLine(2, 1) + QStringLiteral("\r\n"));
    // The removed entry's mark has to leave both the form's count and the totals over all forms.
    EXPECT_EQ(p.forms[f].existingMarks, 0);
    EXPECT_EQ(p.forms.totals().existingMarks, 0);
    EXPECT_EQ(messages().back(), QStringLiteral("0個追加、0個更新、1個消去しました。"));

    // A new day's file that gets no record is not left behind.
    ImportLogs(p, {niftyLog(QStringLiteral("n.log"), {3})}, kToday.addDays(1));
    // This log stops at entry 3, so entry 1 below it is not taken as withdrawn and no record is
    // due.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/home/") +
                                   DeletionFile::fileName(kToday.addDays(1))));
    // The name takes the last two digits of the year, then month and day: 1997-03-15 gives 970315.
    // The header has the year in full.
    EXPECT_EQ(DeletionFile::fileName(QDate(1997, 3, 15)), QStringLiteral("KQ970315.DAT"));
    EXPECT_EQ(DeletionFile::headerLine(QDate(1997, 3, 15)),
              QStringLiteral("[KQ Kill DATA 1997/03/15]"));
}

TEST_F(LogImportTest, WithoutItsDeletionFileNothingIsImported) {
    // The day's file cannot be made: a folder stands in its place.
    QDir().mkpath(deletionPath());
    // Entry 2 would be removed with a record, so going on without the deletion file would lose it
    // unrecorded.
    const int f = openForm(1, QStringLiteral("FGAL/3"),
                           {{nifLine(3, 1), MarkState::Unmarked},
                            {nifLine(2, 1), MarkState::ExistingMark},
                            {nifLine(1, 1), MarkState::Unmarked}});
    // The log would remove the marked entry and find a new library (no answer is queued:
    // a question would fail the test).
    const QString l = log(QStringLiteral("n.log"),
                          {QStringLiteral("ようこそNIFTY-Serveへ"), kTitle, kHeading, nifLine(3, 1),
                           nifLine(1, 1), QStringLiteral("－ LIB  4 別 －"), nifLine(1, 1)});
    p.CurrentForm = f;
    const ImportCounters c = ImportLogs(p, {l}, kToday);
    // The import stops before the first merge: the form keeps its entries, its mark and its
    // unchanged state, and the current form stays.
    EXPECT_TRUE(c.stopped);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("「") + deletionPath() +
                                      QStringLiteral("」\nIs a directory")});
    EXPECT_EQ(platform.shown[0].box.icon, Icon::None);
    EXPECT_EQ(p.forms[f].entryCount(), 3);
    EXPECT_EQ(p.forms[f].existingMarks, 1);
    EXPECT_FALSE(p.forms[f].changed);
    EXPECT_EQ(p.CurrentForm, f);
    EXPECT_EQ(platform.waitDepth, 0);
}

// Permission bits do not hold back root, so the import runs as an ordinary user in a child
// process. The folder and the log are handed to that user first, so that the missing write
// permission is what makes the import fail.
TEST_F(LogImportTest, AReadOnlyProgramFolderImportsNothing) {
    const QString home = dir.file(QStringLiteral("home"));
    QDir().mkpath(home);
    test::handToOrdinaryUser(home);
    ::chmod(QFile::encodeName(home).constData(), 0555);
    const int f =
        openForm(1, QStringLiteral("FGAL/3"),
                 {{nifLine(2, 1), MarkState::ExistingMark}, {nifLine(1, 1), MarkState::Unmarked}});
    const QString l = niftyLog(QStringLiteral("n.log"), {1});
    test::handToOrdinaryUser(l);
    ChildSetup setup;
    setup.asOrdinaryUser = true;
    // The checks are gathered in `c` and handed back through its result instead of being made with
    // the EXPECT macros.
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        ChildChecks c;
        c.expect(ImportLogs(p, {l}, kToday).stopped, QStringLiteral("stopped"));
        c.expectEq(messages(),
                   QStringList{QStringLiteral("「") + deletionPath() +
                               QStringLiteral("」\n") + systemText(EACCES)},
                   QStringLiteral("messages: ") + messages().join(u'|'));
        c.expectEq(p.forms[f].entryCount(), 2, QStringLiteral("the marked entry stays"));
        return c.result();
    });
    ::chmod(QFile::encodeName(home).constData(), 0755);
}

TEST_F(LogImportTest, AFullDiskStopsTheImportAtTheLastWholeRecord) {
    // Three marked entries whose records take 1530 bytes each; a disk of 4 KiB takes two.
    const QString longName = QString(1500, u'x');
    // The log lists 9 and 5, which makes the three long entries between them withdrawn. With 1530
    // bytes a record and 27 for the header line, two records reach 3087 bytes; a third would reach
    // 4617, past the 4096 available.
    const int f = openForm(1, QStringLiteral("FGAL/3"),
                           {{nifLine(9, 1), MarkState::Unmarked},
                            {nifLine(8, 1, longName), MarkState::ExistingMark},
                            {nifLine(7, 1, longName), MarkState::NewMark},
                            {nifLine(6, 1, longName), MarkState::ExistingMark},
                            {nifLine(5, 1), MarkState::Unmarked}});
    // Target of the second log. It is there to show that nothing is merged after the stop.
    const int g = openForm(1, QStringLiteral("FGAL/5"), {}, QStringLiteral("Y.DAT"));
    const QString first = niftyLog(QStringLiteral("a.log"), {9, 5});
    const QString second =
        log(QStringLiteral("b.log"), {QStringLiteral("ようこそNIFTY-Serveへ"), kTitle,
                                      QStringLiteral("－ LIB  5 別 －"), nifLine(1, 1)});
    ChildSetup setup;
    setup.tmpfsKiB = 4;
    // The small disk is mounted over the folder that receives the deletion file; the logs lie
    // outside it.
    setup.tmpfsAt = dir.file(QStringLiteral("home"));
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        ChildChecks c;
        const ImportCounters counts = ImportLogs(p, {first, second}, kToday);
        c.expect(counts.stopped, QStringLiteral("stopped"));
        const QString record = QStringLiteral("NIFTY-Serve FGAL/3 ");
        c.expectEq(cp932::decode(dir.read(deletionPath())),
                   DeletionFile::headerLine(kToday) + QStringLiteral("\r\n") + record +
                       nifLine(8, 1, longName) + QStringLiteral("\r\n") + record +
                       nifLine(7, 1, longName) + QStringLiteral("\r\n"),
                   QStringLiteral("two whole records, not half a third"));
        // An entry may leave the form only after its record is written. Entries 8 and 7 are gone,
        // while 6, whose record did not fit, is still there with its mark.
        c.expectEq(entries(f), QStringList({nifLine(9, 1), nifLine(6, 1, longName), nifLine(5, 1)}),
                   QStringLiteral("the entry whose record failed stays"));
        c.expectEq(p.forms[f].existingMarks, 1, QStringLiteral("its mark stays"));
        c.expect(p.forms[f].changed, QStringLiteral("what was merged stays, unsaved"));
        c.expectEq(p.forms[g].entryCount(), 0, QStringLiteral("the next log is not merged"));
        const QStringList m = messages();
        c.expectEq(m.size(), 2, QStringLiteral("messages: ") + m.join(u'|'));
        c.expectEq(m.value(0),
                   QStringLiteral("「") + deletionPath() +
                       QStringLiteral("」\n") + systemText(ENOSPC),
                   QStringLiteral("the error, once"));
        // The summary still follows the error, because two removals did take place; the failed
        // third is not counted.
        c.expectEq(m.value(1), QStringLiteral("0個追加、0個更新、2個消去しました。"),
                   QStringLiteral("the summary"));
        return c.result();
    });
}

TEST_F(LogImportTest, LinesRefusedByAFullFileAreReportedOnce) {
    std::vector<std::pair<QString, MarkState>> full;
    // Halving n gives each number twice, 9000, 9000, 8999 and so on, which fills the file in
    // falling order without running below zero. The listed 9999 and 9998 lie above them all, so
    // both would need an insertion.
    for (int n = 0; n < FormTable::kMaxEntries; ++n)
        full.push_back({nifLine(9000 - n / 2, 1), MarkState::Unmarked});
    openForm(1, QStringLiteral("FGAL/3"), full);
    ImportLogs(p, {niftyLog(QStringLiteral("n.log"), {9999, 9998})}, kToday);
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2);
    // Both refused lines are counted in one message instead of one message each.
    EXPECT_EQ(m[0], QStringLiteral("10000行を超えるため、2個のデータを追加できませんでした。"));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Critical);
    // Refused lines are no change, so the usual text for an import without effect follows.
    EXPECT_EQ(m[1], kNoChange);
}

TEST_F(LogImportTest, TheCommandAsksForLogsAndRemembersTheirFolder) {
    platform.cancelFileDialog();
    LogImportCommand(p);
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    const FileDialogRequest& r = platform.fileRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("通信ﾛｸﾞﾌｧｲﾙ"));
    EXPECT_EQ(r.filterIndex, 4);
    EXPECT_TRUE(r.filter.endsWith(QStringLiteral("消去ﾌｧｲﾙ(KQ*.DAT)|kq*.dat")));
    EXPECT_TRUE(r.multiSelect);
    EXPECT_EQ(r.helpContext, 104);
    // Cancelling the dialog is not an error and shows nothing; a dialog that fails, as below,
    // shows its error text.
    EXPECT_TRUE(platform.shown.empty());

    platform.failFileDialog(QStringLiteral("dialog broke"));
    LogImportCommand(p);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("dialog broke")}));

    platform.shown.clear();
    // Both logs list the same entry with the same count, so the first adds it and the second finds
    // it present: one entry added, not two.
    const QString a = niftyLog(QStringLiteral("logs/a.log"), {1});
    const QString b = niftyLog(QStringLiteral("logs/b.log"), {1});
    const int f = openForm(1, QStringLiteral("FGAL/3"), {});
    // A choice of several files arrives as the folder followed by the bare names, separated by NUL
    // characters. The command has to join the folder to each name.
    platform.chooseFile(dir.file(QStringLiteral("logs")) + QChar(0) + QStringLiteral("a.log") +
                        QChar(0) + QStringLiteral("b.log"));
    LogImportCommand(p);
    EXPECT_EQ(p.settings.LogDir, dir.file(QStringLiteral("logs")));
    EXPECT_EQ(p.forms[f].entryCount(), 1);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("1個追加、0個更新、0個消去しました。")}));

    // A single choice arrives as a full path instead, and the folder to remember has to be cut
    // from it.
    platform.chooseFile(a);
    LogImportCommand(p);
    EXPECT_EQ(p.settings.LogDir, dir.file(QStringLiteral("logs")));
    platform.chooseFile(QStringLiteral("/a.log"));
    LogImportCommand(p);
    // For a file directly below the root, the folder must remain "/" and not become an empty
    // string.
    EXPECT_EQ(p.settings.LogDir, QStringLiteral("/"));
    // The last dialog was opened before "/a.log" was chosen, so it started in the folder
    // remembered until then.
    EXPECT_EQ(platform.fileRequests.back().initialDir, dir.file(QStringLiteral("logs")));
    (void)b;
}

} // namespace
} // namespace kestrin::test
