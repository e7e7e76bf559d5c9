// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Search.h"

#include "program/Program.h"
#include "search/SearchDialog.h"
#include "search/SearchMatcher.h"
#include "search/SearchRun.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace kestrin;
using kestrin::test::FakeFrame;
using kestrin::test::FakePlatform;

namespace {

// A NIFTY-Serve entry line: ID at 7, date at 16, size at 25, count at 33, data name from 40.
QString nifty(const char* id, const char* date, int size, int count, const QString& name) {
    // Chained arg() calls fill the lowest marker left, so size and count must follow in this
    // order. Numbers are padded but never cut, and id and date must be eight characters each, or
    // the later columns shift. The name is appended and not passed to arg(), so a percent sign in
    // it stays as it is. It begins at column 53, after the file name at 40, and both lie in the
    // data name field.
    return QStringLiteral("   1  %1 %2 %3 %4 B F.LZH        ")
               .arg(QString::fromLatin1(id), QString::fromLatin1(date))
               .arg(size, 7)
               .arg(count, 4) +
           name;
}

class SearchTest : public ::testing::Test {
protected:
    // With sounds off nothing would be recorded, and the checks for a played or an unplayed sound
    // would say nothing about the search.
    SearchTest() { p.settings.soundOn = true; }

    // Opens a data window without a file: takes a free slot, fills in what a search reads and
    // returns the slot number, by which the tests find the entries again.
    int addData(int net, const QString& command, const QStringList& entries) {
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = p.nets.name(net) + QStringLiteral(" [F") + QString::number(f) + u']';
        s.path = QStringLiteral("/tmp/f%1.dat").arg(f);
        s.net = net;
        s.Command = command;
        for (const QString& e : entries)
            p.forms.appendEntry(f, e);
        // The entries alone do not make the slot count as open data; the counter is kept
        // separately.
        ++p.forms.OpenDataCount;
        return f;
    }
    // The request has room for five criteria and the loop does not check, so no caller may pass
    // more. Those left out stay empty.
    static SearchRequest request(int mode, std::initializer_list<QString> criteria) {
        SearchRequest r;
        r.SearchMode = mode;
        size_t i = 0;
        for (const QString& c : criteria)
            r.SearchCriteria[i++] = c;
        return r;
    }
    // Looks for file as a part of the recorded names, so a folder in front of it does no harm. The
    // record covers the whole test, not just the last run.
    bool played(const char* file) const {
        return platform.sounds.filter(QString::fromLatin1(file)).size() > 0;
    }

    // The order of these three matters: the program is given the other two, so they must be
    // constructed before it and destroyed after it.
    FakePlatform platform;
    FakeFrame frame;
    Program p{platform, &frame};
};

// --- The dialog ------------------------------------------------------------------------

TEST_F(SearchTest, DialogIsShapedForItsKind) {
    // The dialog takes the bare field as the mode and writes its answer back into the same
    // request.
    SearchRequest r;
    r.SearchMode = CountField;
    SearchDialog d(p, r);
    d.load();
    EXPECT_EQ(d.caption, QStringLiteral("参照数検索"));
    // The index is the number of the frame: a count search uses frames 3 and 4, the ID search
    // below frame 1 alone.
    EXPECT_EQ(d.frameShown, (std::array<bool, 5>{false, false, false, true, true}));
    EXPECT_EQ(d.frame3Caption, QStringLiteral("参照(&R)"));
    EXPECT_EQ(d.label1, QStringLiteral("回"));
    EXPECT_EQ(d.optionCaption[1], QStringLiteral("以下(&D)"));
    EXPECT_EQ(std::tuple(d.frame4Left, d.frame4Top, d.buttonsLeft, d.width, d.height),
              std::tuple(240, 1080, 1800, 3370, 2700));

    r.SearchMode = IdField;
    SearchDialog id(p, r);
    id.load();
    EXPECT_EQ(id.frameShown, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(std::tuple(id.width, id.height), std::tuple(4455, 2655));
}

TEST_F(SearchTest, DialogOkChecksTheInputWithItsThreeMessages) {
    // The field goes in as kind, and an accepted dialog adds 10 for the first option or 20 for the
    // second: a date with option 1 comes out as 23.
    struct Case {
        int kind;
        QString text;
        int option;
        int mode; // 0: refused
        QString message;
    };
    const QString noData = QStringLiteral("データがありません。");
    const QString badDate = QStringLiteral("データが不正です。例「96/03/31」");
    const QString badNumber = QStringLiteral("データが不正です。正整数を入力してください。");
    // A date needs two digits for the month, from 01 to 12. The year may be any two characters and
    // the day is not held against the month, so xx/03/31 and 96/02/31 pass. A number counts by its
    // leading digits: 12abc is 12, while 0 and -5 are not positive.
    const Case cases[] = {
        {DateField, QStringLiteral("96/02/31"), 0, 13, {}},
        {DateField, QStringLiteral("xx/03/31"), 1, 23, {}},
        {DateField, QStringLiteral("96/13/01"), 0, 0, badDate},
        {DateField, QStringLiteral("96/00/10"), 0, 0, badDate},
        {DateField, QStringLiteral("1996/3/1"), 0, 0, badDate},
        {DateField, QString(), 0, 0, badDate},
        {SizeField, QStringLiteral("12abc"), 1, 24, {}},
        {SizeField, QStringLiteral("0"), 0, 0, badNumber},
        {SizeField, QStringLiteral("-5"), 0, 0, badNumber},
        {CountField, QStringLiteral("abc"), 0, 0, badNumber},
        {CountField, QStringLiteral("１２"), 0, 0, badNumber}, // full-width digits are no number
        {IdField, QString(), 0, 0, noData},
        {IdField, QStringLiteral("GBB"), 1, 12, {}}, // no option buttons: always "any"
        {DataNameField, QStringLiteral("騎士"), 1, 21, {}},
    };
    for (const Case& c : cases) {
        // The platform is shared by all the cases, so an earlier message would spoil the count of
        // one below.
        platform.shown.clear();
        SearchRequest r;
        r.SearchMode = c.kind;
        SearchDialog d(p, r);
        d.load();
        // The three kinds of input are filled alike, and the dialog reads the one that belongs to
        // its kind. For names and IDs the third box is used, yet the text must arrive as the first
        // criterion.
        d.text1[2] = d.text2 = d.text3 = c.text;
        d.option = c.option;
        d.onOk();
        EXPECT_EQ(d.accepted(), c.mode != 0) << c.text.toStdString();
        // A refusal leaves the bare field in the request, so OK can be pressed again on corrected
        // input without the option being added twice.
        EXPECT_EQ(r.SearchMode, c.mode != 0 ? c.mode : c.kind) << c.text.toStdString();
        if (c.mode != 0) {
            EXPECT_TRUE(platform.shown.empty());
            EXPECT_EQ(r.SearchCriteria[0], c.text); // as typed
        } else {
            // An assertion and not an expectation, because the next lines read the first message.
            ASSERT_EQ(platform.shown.size(), 1u) << c.text.toStdString();
            EXPECT_EQ(platform.shown[0].box.text, c.message);
            EXPECT_EQ(platform.shown[0].box.icon, Icon::Critical);
        }
    }
}

TEST_F(SearchTest, DialogPacksTheFilledBoxesWithoutGaps) {
    SearchRequest r;
    r.SearchMode = DataNameField;
    SearchDialog d(p, r);
    d.load();
    // Boxes 1 and 3 are filled, and box 0 in front of them stays empty, as does box 2 between
    // them.
    d.text1[1] = QStringLiteral("b");
    d.text1[3] = QStringLiteral("d");
    d.onOk();
    ASSERT_TRUE(d.accepted());
    // Comparing the whole array also shows that the places behind the two criteria are empty.
    EXPECT_EQ(r.SearchCriteria,
              (std::array<QString, 5>{QStringLiteral("b"), QStringLiteral("d"), {}, {}, {}}));
    // The option was not touched, so the first one holds and the mode is 11, "any".
    EXPECT_EQ(r.SearchMode, 11);
}

TEST_F(SearchTest, CancelledDialogLeavesNoTrace) {
    addData(1, QStringLiteral("FGAL/3"), {nifty("GBB01234", "96/11/28", 1, 1, "x")});
    // Text is typed but onOk() is not called, which is what makes this a cancel.
    frame.onSearchDialog = [](SearchDialog& d) { d.text1[0] = QStringLiteral("x"); };
    SubSearch(p, DataNameField);
    EXPECT_EQ(frame.searchDialogs, 1);
    // A confirmed search hides the main window and shows it again. An empty list means the run was
    // never reached.
    EXPECT_TRUE(frame.mainWindowShown.empty());
    EXPECT_EQ(p.forms.OpenResultCount, 0);
}

// --- The match rules --------------------------------------------------------------------

TEST_F(SearchTest, MatchRules) {
    // A range is a start column counted from 1 and a length, so size covers columns 25 to 31 and
    // date 16 to 23.
    const FieldRange name{40, 40}, size{25, 7}, date{16, 8};
    struct Case {
        SearchRequest request;
        FieldRange range;
        QString entry;
        bool hit;
    };
    // Bounds are inclusive at both ends: 100 is a hit for "up to 100" and 96/03/31 for "from
    // 96/03/31". Sizes compare as numbers: 1000 is at least 500, though as text it would sort
    // before it. Dates compare after the year is windowed: 99/06/01 is 1999 and 00/05/10 is 2000,
    // so the second is later. The year xx reads as 0, hence 2000, and 99/12/31 lies before it.
    const Case cases[] = {
        // All criteria, in any order and letter case.
        {request(21, {QStringLiteral("abc"), QStringLiteral("XYZ")}), name,
         nifty("ABC01234", "96/01/01", 1, 1, QStringLiteral("xyz and ABC")), true},
        {request(21, {QStringLiteral("abc"), QStringLiteral("XYZ")}), name,
         nifty("ABC01234", "96/01/01", 1, 1, QStringLiteral("only abc")), false},
        {request(11, {QStringLiteral("nope"), QStringLiteral("ｋｎｉｇｈｔ")}), name,
         nifty("ABC01234", "96/01/01", 1, 1, QStringLiteral("ＫＮＩＧＨＴ騎士")), true},
        // Only inside the field's columns: the ID column holds GBB, the name does not.
        {request(11, {QStringLiteral("GBB")}), name,
         nifty("GBB01234", "96/01/01", 1, 1, QStringLiteral("x")), false},
        // A criterion longer than the field is never found.
        {request(11, {QStringLiteral("A").repeated(41)}), name,
         nifty("ABC01234", "96/01/01", 1, 1, QStringLiteral("A").repeated(60)), false},
        {request(12, {QStringLiteral("A").repeated(1000)}), FieldRange{7, 8},
         nifty("ABC01234", "96/01/01", 1, 1, {}), false},
        {request(24, {QStringLiteral("100")}), size, nifty("ABC01234", "96/01/01", 12345, 1, {}),
         false},
        {request(24, {QStringLiteral("100")}), size, nifty("ABC01234", "96/01/01", 100, 1, {}),
         true},
        {request(14, {QStringLiteral("500")}), size, nifty("ABC01234", "96/01/01", 1000, 1, {}),
         true},
        {request(13, {QStringLiteral("96/03/31")}), date, nifty("ABC01234", "96/03/31", 1, 1, {}),
         true},
        {request(13, {QStringLiteral("96/03/31")}), date, nifty("ABC01234", "97/01/01", 1, 1, {}),
         true},
        {request(13, {QStringLiteral("96/03/31")}), date, nifty("ABC01234", "96/03/30", 1, 1, {}),
         false},
        {request(23, {QStringLiteral("96/03/31")}), date, nifty("ABC01234", "95/12/31", 1, 1, {}),
         true},
        {request(23, {QStringLiteral("96/03/31")}), date, nifty("ABC01234", "96/04/01", 1, 1, {}),
         false},
        // Two-digit years are windowed: 00-79 come after 80-99.
        {request(13, {QStringLiteral("96/03/31")}), date, nifty("ABC01234", "00/01/01", 1, 1, {}),
         true},
        {request(13, {QStringLiteral("99/06/01")}), date, nifty("ABC01234", "00/05/10", 1, 1, {}),
         true},
        {request(23, {QStringLiteral("99/12/31")}), date, nifty("ABC01234", "00/05/10", 1, 1, {}),
         false},
        {request(23, {QStringLiteral("05/01/01")}), date, nifty("ABC01234", "98/05/10", 1, 1, {}),
         true},
        {request(13, {QStringLiteral("79/12/31")}), date, nifty("ABC01234", "80/01/01", 1, 1, {}),
         false},
        // Junk in the year column reads as its NumericValue, windowed the same way: " 5" is 2005.
        {request(13, {QStringLiteral("99/01/01")}), date, nifty("ABC01234", " 5/01/01", 1, 1, {}),
         true},
        {request(23, {QStringLiteral("xx/01/01")}), date, nifty("ABC01234", "99/12/31", 1, 1, {}),
         true},
        // An entry that ends before the field: no hit in either mode, no fault.
        {request(11, {QStringLiteral("x")}), name, QStringLiteral("   1  short"), false},
        {request(13, {QStringLiteral("96/03/31")}), date, QString(), false},
        {request(23, {QStringLiteral("96/03/31")}), date, QStringLiteral("   1  short"), false},
    };
    for (const Case& c : cases) {
        // The matcher is built from the request alone, while the columns come with each call,
        // because the same field stands elsewhere in the entries of another net.
        const SearchMatcher m(c.request);
        EXPECT_EQ(m.matches(c.entry, c.range), c.hit)
            << c.request.SearchMode << " " << c.request.SearchCriteria[0].toStdString() << " in "
            << c.entry.toStdString();
    }
}

// --- The run ----------------------------------------------------------------------------

TEST_F(SearchTest, HitsOfTwoNetsGiveTwoWindowsInTheOrderTheirSlotsWereTaken) {
    // The files belong to nets 2, 1 and 2, so the third must join the window that the first one
    // opened.
    const int a =
        addData(2, QStringLiteral("GAMESIG/5"),
                {QStringLiteral("  12.SHOOT.LZH    KGB12345 96/10/28  327646     663  騎士")});
    const int b = addData(1, QStringLiteral("ABCDEFGHIJKLMNOPQRST"),
                          {nifty("GBB01234", "96/11/28", 1, 1, QStringLiteral("騎士の絵")),
                           nifty("GBB01234", "96/11/28", 1, 1, QStringLiteral("竜"))});
    const int c =
        addData(2, QStringLiteral("PCSOFT"),
                {QStringLiteral("   3.KNIGHT.LZH   KGB12345 96/10/28  327646     663  騎士")});
    // Plays the user: the handler is called with the loaded dialog, and SubSearch goes on to the
    // run because onOk() accepted it.
    frame.onSearchDialog = [](SearchDialog& d) {
        d.text1[0] = QStringLiteral("騎士");
        d.onOk();
        ASSERT_TRUE(d.accepted());
    };
    SubSearch(p, DataNameField);

    // The main window is hidden for the run and shown again after it.
    EXPECT_EQ(frame.mainWindowShown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(played("tada.wav"));
    // Result slots are taken from the lowest number up, at the first hit of a net. File a hits
    // first, so net 2 gets -25 and net 1 gets -24.
    ASSERT_EQ(frame.created, (std::vector<int>{-25, -24}));
    const FormSlot& pc = p.forms[-25];
    EXPECT_EQ(pc.caption, QStringLiteral("PC-VAN [検索結果]"));
    // A result window starts as changed and without a path, since its lines are in no file yet.
    EXPECT_TRUE(pc.changed);
    EXPECT_EQ(pc.Msg1, QStringLiteral("検索方法:  データ名検索"));
    EXPECT_EQ(pc.Msg2, QStringLiteral("検索条件:  騎士"));
    EXPECT_TRUE(pc.path.isEmpty());
    ASSERT_EQ(pc.entryCount(), 2);
    // The command is padded to 16 columns in front of the entry: nine characters and seven blanks
    // here, six and ten in the next line.
    EXPECT_EQ(pc.entry(1), QStringLiteral("GAMESIG/5       ") + p.forms[a].entry(1));
    EXPECT_EQ(pc.entry(2), QStringLiteral("PCSOFT          ") + p.forms[c].entry(1));
    // Links count from 0 and entries from 1, so links[1] belongs to entry(2), the hit that came
    // from file c.
    EXPECT_EQ(pc.links[1].form, c);
    const FormSlot& nf = p.forms[-24];
    ASSERT_EQ(nf.entryCount(), 1);
    // A 20-character command loses its last four.
    EXPECT_EQ(nf.entry(1), QStringLiteral("ABCDEFGHIJKLMNOP") + p.forms[b].entry(1));
    EXPECT_EQ(p.forms.OpenResultCount, 2);
    EXPECT_TRUE(p.menu.anyWindow);
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(SearchTest, PassedOverFilesCountTowardsTheGaugeAndTheEndShowsAHundred) {
    // People has no ID field: its entries are passed over but counted.
    addData(3, QStringLiteral("MUSIC"),
            {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    // An empty file has nothing to search and adds nothing to the gauge.
    addData(1, QStringLiteral("FGAL/3"), {});
    addData(1, QStringLiteral("FGAL/4"), {nifty("GBB01234", "96/11/28", 1, 1, {})});
    SearchRun run(p, request(12, {QStringLiteral("gbb")}));
    run.load();
    EXPECT_EQ(run.currentForm, 2);
    // Already load() moves on to a file that can be searched, so the three entries of the first
    // file are counted before any tick.
    EXPECT_EQ(run.processed, 3);
    EXPECT_EQ(run.label[3], QStringLiteral("検索条件:  gbb"));
    std::vector<QString> gauge;
    // The list takes a gauge text just when it changes. Of 3 + 0 + 1 entries three are done at the
    // start, so the one tick that is left leads straight to 4 of 4, and no other value may show
    // up.
    while (!run.ended()) {
        run.tick();
        if (gauge.empty() || gauge.back() != run.label[0])
            gauge.push_back(run.label[0]);
    }
    // The run must end with exactly the total, passed-over entries included, or the gauge would
    // stop short of a hundred or go beyond it.
    EXPECT_EQ(run.processed, p.forms.totals().entryCount);
    EXPECT_EQ(gauge, (std::vector<QString>{QStringLiteral("100%")}));
    EXPECT_EQ(run.hits, 1);
    EXPECT_EQ(run.label[4], QStringLiteral("該当データ数:  1"));
}

TEST_F(SearchTest, NoHitsPlaysTheEndSoundAndOpensNoWindow) {
    addData(1, QStringLiteral("FGAL/3"), {nifty("GBB01234", "96/11/28", 1, 1, {})});
    // The one entry has size 1, far below 5000.
    RunSearch(p, request(14, {QStringLiteral("5000")}));
    EXPECT_TRUE(played("tada.wav"));
    EXPECT_TRUE(frame.created.empty());
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(SearchTest, StopAsksBothQuestionsAndNoFreesTheSlots) {
    // The repeated ID puts a GBB into the ID columns without a proper entry line: columns 7 to 14
    // of the first file read "34 GBB01". The third file is of net 3, which has no ID field, so it
    // is passed over.
    for (int i = 0; i < 3; ++i)
        addData(1 + i, QStringLiteral("C%1").arg(i),
                {QStringLiteral("GBB01234 GBB01234 GBB01234 GBB01234 GBB01234 GBB01234 GBB01234")});
    // Fifty more entries keep the run going well past the ten ticks below, so that there is
    // something to stop.
    addData(1, QStringLiteral("FGAL"), QStringList(50, nifty("GBB01234", "96/11/28", 1, 1, {})));
    // The handler drives the run by hand in place of the progress window.
    frame.onSearchProgress = [this](SearchRun& run) {
        for (int i = 0; i < 10; ++i)
            run.tick();
        // The button just leaves a request. The question comes with the next tick, which is why
        // its answer can still be queued after the press.
        run.onStopButton();
        platform.answer(Answer::No, QStringLiteral("検索を中止してもいいですか？"));
        EXPECT_TRUE(run.tick()); // No: the step goes on
        // A refused stop must clear the request, or the following tick would ask again.
        EXPECT_EQ(run.stopRequest, 0);
        EXPECT_FALSE(run.ended());
        run.onStopButton();
        // A confirmed stop with hits in store asks a second question, so two answers are needed,
        // in this order.
        platform.answer(Answer::Yes, QStringLiteral("検索を中止してもいいですか？"));
        platform.answer(Answer::No, QStringLiteral("ここまでの検索結果を表示しますか？"));
        EXPECT_TRUE(run.tick());
        EXPECT_TRUE(run.ended());
    };
    RunSearch(p, request(12, {QStringLiteral("GBB")}));
    // Three questions were asked, but there are two chords, as many as there were stop requests.
    EXPECT_EQ(platform.sounds.filter(QStringLiteral("chord.wav")).size(), 2);
    EXPECT_FALSE(played("tada.wav"));
    EXPECT_TRUE(frame.created.empty());
    // The hits found before the stop were already kept in result slots. Answering No has to give
    // those back, together with their count, or later searches would run short of slots.
    for (int r = -25; r <= -1; ++r)
        EXPECT_FALSE(p.forms[r].inUse()) << r;
    EXPECT_EQ(p.forms.OpenResultCount, 0);
}

TEST_F(SearchTest, TheCloseBoxKeepsTheHitsWithoutAQuestionOrASound) {
    addData(1, QStringLiteral("FGAL"), QStringList(20, nifty("GBB01234", "96/11/28", 1, 1, {})));
    frame.onSearchProgress = [](SearchRun& run) {
        // One tick handles one entry, so five of the twenty are searched, and all five are hits.
        for (int i = 0; i < 5; ++i)
            run.tick();
        // Unlike the stop button, the close box ends the run at once and keeps what was found.
        run.onCloseBox();
    };
    RunSearch(p, request(12, {QStringLiteral("GBB")}));
    // Sounds are on in this fixture, so an empty list shows that neither the chord nor the end
    // sound was due.
    EXPECT_TRUE(platform.sounds.isEmpty());
    ASSERT_EQ(frame.created, std::vector<int>{-25});
    EXPECT_EQ(p.forms[-25].entryCount(), 5);
}

TEST_F(SearchTest, AFileWithoutTheFieldShowsTheMessageUntilTheStopIsConfirmed) {
    addData(3, QStringLiteral("MUSIC"), {QStringLiteral("x")}); // People: no ID field
    // The order of the answers shapes the run: No sends it back to the same file, which brings the
    // message again, and Yes ends it.
    platform.answer(Answer::No, QStringLiteral("検索を中止してもいいですか？"));
    platform.answer(Answer::Yes, QStringLiteral("検索を中止してもいいですか？"));
    RunSearch(p, request(12, {QStringLiteral("GBB")}));
    // The question whether to show the hits is missing from the list, because there are none.
    EXPECT_EQ(platform.messageTexts(),
              (QStringList{QStringLiteral("開いているデータにはこの検索項目がありません。"),
                           QStringLiteral("検索を中止してもいいですか？"),
                           QStringLiteral("開いているデータにはこの検索項目がありません。"),
                           QStringLiteral("検索を中止してもいいですか？")}));
    EXPECT_TRUE(frame.created.empty());
}

TEST_F(SearchTest, WithEveryResultSlotTakenTheFirstHitShowsTheFormLimit) {
    // A caption and the count are enough to make the slots pass for taken; the windows need no
    // entries.
    for (int r = -25; r <= -1; ++r)
        p.forms[r].caption = QStringLiteral("NIFTY-Serve [検索結果]");
    p.forms.OpenResultCount = 25;
    addData(1, QStringLiteral("FGAL"), QStringList(3, nifty("GBB01234", "96/11/28", 1, 1, {})));
    // One answer will do: nothing could be stored, so after the confirmed stop there are no hits
    // to ask about.
    platform.answer(Answer::Yes, QStringLiteral("検索を中止してもいいですか？"));
    RunSearch(p, request(12, {QStringLiteral("GBB")}));
    // There are three hits, but the limit is reported once, at the first, and the stop question
    // follows directly.
    EXPECT_EQ(platform.messageTexts(),
              (QStringList{QStringLiteral("これ以上フォームを表示できません。\n"
                                          "いくつかの検索フォームを閉じてからやり直してください。"),
                           QStringLiteral("検索を中止してもいいですか？")}));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Critical);
    // The run took no slot, so its end must leave the count of the 25 older windows alone.
    EXPECT_EQ(p.forms.OpenResultCount, 25);
}

// A result window holds 10000 entries. File A brings 6000 hits and file C 4003 for the same net,
// so 4000 of the latter still fit and 3 are dropped. File B lies between them and belongs to
// another net, which has a window and a limit of its own.
TEST_F(SearchTest, AFullResultWindowDropsFurtherHitsOfItsNetAndSaysHowMany) {
    const QString hit = nifty("GBB01234", "96/11/28", 1, 1, {});
    addData(1, QStringLiteral("A"), QStringList(6000, hit));
    addData(2, QStringLiteral("B"), {QStringLiteral("  12.SHOOT.LZH    GBB12345 96/10/28")});
    addData(1, QStringLiteral("C"), QStringList(4003, hit));
    RunSearch(p, request(12, {QStringLiteral("GBB")}));
    EXPECT_EQ(p.forms[-25].entryCount(), 10000);
    EXPECT_EQ(p.forms[-24].entryCount(), 1); // the other net is still stored
    // The dropped hits are counted and told in one message, not one by one.
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0].box.text,
              QStringLiteral("10000行を超えるため、3個の検索結果を表示できませんでした。"));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Information);
}

TEST_F(SearchTest, TheWindowRemembersWhereItStoodUnlessPositionsAreNotKept) {
    addData(1, QStringLiteral("A"), {nifty("GBB01234", "96/11/28", 1, 1, {})});
    // A stored top above the screen edge opens the window at 0, while the setting itself keeps its
    // -30, as the check after the run shows.
    p.settings.SelectTop = -30;
    p.settings.SelectLeft = 700;
    // No ID contains an X, so these runs open no result windows.
    SearchRun run(p, request(12, {QStringLiteral("X")}));
    run.load();
    EXPECT_EQ(std::tuple(run.top, run.left, run.minimised), std::tuple(0, 700, false));
    // The arguments are left, then top, the reverse of the tuples compared in this test.
    run.onMoved(1500, 2400);
    run.onResize(true);
    // While the window is minimised its title carries the percentage, since the gauge cannot be
    // seen.
    EXPECT_EQ(run.caption, QStringLiteral("検索中 - [0%]"));
    // The place is stored at the end of the run and not at each move, so the state the window ends
    // in decides what is kept.
    run.runToEnd();
    // Minimised: only the state is stored.
    EXPECT_EQ(std::tuple(p.settings.SelectTop, p.settings.SelectLeft, p.settings.SelectWindowState),
              std::tuple(-30, 700, 1));

    // Moved and left open: the place it was moved to is stored, and the next window opens there.
    SearchRun moved(p, request(12, {QStringLiteral("X")}));
    moved.load();
    EXPECT_EQ(std::tuple(moved.top, moved.left, moved.minimised), std::tuple(0, 700, true));
    // Restored first: if the window ended minimised, the move would not be stored, as in the run
    // above.
    moved.onResize(false);
    moved.onMoved(1500, 2400);
    moved.runToEnd();
    EXPECT_EQ(std::tuple(p.settings.SelectTop, p.settings.SelectLeft, p.settings.SelectWindowState),
              std::tuple(2400, 1500, 0));
    SearchRun next(p, request(12, {QStringLiteral("X")}));
    next.load();
    EXPECT_EQ(std::tuple(next.top, next.left, next.minimised), std::tuple(2400, 1500, false));
    next.runToEnd();

    // Positions not kept: nothing of the window is stored.
    p.settings.options.PosMemory = true;
    // Set back to known values that differ from the move to 1 and 2 below, so that anything stored
    // by mistake would show.
    p.settings.SelectTop = -30;
    p.settings.SelectLeft = 700;
    p.settings.SelectWindowState = 0;
    SearchRun again(p, request(12, {QStringLiteral("X")}));
    again.load();
    again.onMoved(1, 2);
    again.runToEnd();
    EXPECT_EQ(std::tuple(p.settings.SelectTop, p.settings.SelectLeft, p.settings.SelectWindowState),
              std::tuple(-30, 700, 0));
}

} // namespace
