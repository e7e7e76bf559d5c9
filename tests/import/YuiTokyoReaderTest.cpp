// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/LogReaders.h"
#include "import/LogSource.h"

namespace kestrin::test {
namespace {

const QString kBoard = QStringLiteral("0050: F50      ＤＴＭ Magazine 専用投稿ボード");

class YuiNetReaderTest : public ImportTest {
protected:
    void read(const QStringList& lines) {
        LogSource log(logBytes(lines));
        ReadYuiNetLog(p, ctx, log);
    }
};

TEST_F(YuiNetReaderTest, ABoardListingCreatesItsFile) {
    // The question names the board as 50, without the leading zeros of the heading's 0050.
    platform.answer(Answer::Yes, QStringLiteral("「TEST.LOG」に「50」のデータが見つかりました。"));
    read({kBoard, yuiLine(2, 19), yuiLine(1, 54)});
    const FormSlot& s = p.forms[1];
    EXPECT_EQ(s.caption, QStringLiteral("**ゆいNET [New File]"));
    EXPECT_EQ(s.path, QStringLiteral("*F50.DAT"));
    EXPECT_EQ(s.Command, QStringLiteral("50"));
    EXPECT_EQ(s.Msg1, kBoard);
    EXPECT_TRUE(s.Msg2.isEmpty());
    EXPECT_EQ(entries(1), QStringList({yuiLine(2, 19), yuiLine(1, 54)}));
}

TEST_F(YuiNetReaderTest, TheBoardNumberIsWrittenAsItReads) {
    // The number before the colon decides, not the F02 after it: 02.5 loses its leading zero,
    // keeps its fraction and gives *F2.5.DAT.
    const QString board = QStringLiteral("02.5: F02      ボード");
    platform.answer(Answer::Yes, QStringLiteral("「2.5」"));
    read({board, yuiLine(1, 1)});
    EXPECT_EQ(p.forms[1].Command, QStringLiteral("2.5"));
    EXPECT_EQ(p.forms[1].path, QStringLiteral("*F2.5.DAT"));
}

TEST_F(YuiNetReaderTest, ListingLinesAreTakenOnlyInAFileBoard) {
    QString line43 = yuiLine(3, 1, QString());
    line43.chop(1);
    // With an empty title yuiLine gives 44 characters, the shortest line the cases below see
    // taken. The assertion keeps the other side of that limit at 43 should the helper change.
    ASSERT_EQ(line43.size(), 43);
    struct Case {
        const char* name;
        QStringList log;
        int taken;
    };
    const Case cases[] = {
        {"outside any board", {yuiLine(1, 1)}, 0},
        {"a 44-character line", {kBoard, yuiLine(3, 1, QString())}, 1},
        {"a 43-character line", {kBoard, line43}, 0},
        {"a board that is no file board",
         {kBoard, QStringLiteral("0051: SAM      作品"), yuiLine(1, 1)},
         0},
        {"back in the main menu",
         {kBoard, QStringLiteral("MAIN (メインメニュー)"), yuiLine(1, 1)},
         0},
        {"reading mail", {kBoard, QStringLiteral("READ (未読)"), yuiLine(1, 1)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form exists before the read, so the heading 0050 finds it without a question.
        const int f = openForm(4, QStringLiteral("0050"), {});
        p.forms[f].Msg1 = QStringLiteral("old");
        read(c.log);
        EXPECT_EQ(p.forms[f].entryCount(), c.taken);
        // The heading replaces Msg1 only along with a taken line: in the 43-character case the
        // heading is read too, yet "old" stays.
        EXPECT_EQ(p.forms[f].Msg1, c.taken ? kBoard : QStringLiteral("old"));
        // Without this the next case would open a second form with the same Command.
        p.forms.freeSlot(f);
    }
    EXPECT_TRUE(platform.shown.empty());
}

const QString kRule = QStringLiteral("=========================================");
const QString kJump = QStringLiteral("  Direct-Jump @cg      ");

class TokyoBbsReaderTest : public ImportTest {
protected:
    void read(const QStringList& lines) {
        LogSource log(logBytes(lines));
        ReadTokyoBbsLog(p, ctx, log);
    }
};

TEST_F(TokyoBbsReaderTest, TheBoardScreenGivesIdAndTitles) {
    struct Case {
        const char* name;
        QStringList screen; // the five lines above the Direct-Jump line, oldest first
        QString msg1, msg2;
    };
    // The first case takes the line between the two rules as its one title. In the second the
    // "|----" line acts as the rule and the two lines above it become Msg1 and Msg2. Without a
    // rule the middle one of the five lines is the title and Msg2 stays empty.
    const Case cases[] = {
        {"one line boxed by two rules",
         {QStringLiteral("R5"), kRule, QStringLiteral("ＣＧ作品発表ボード"), kRule,
          QStringLiteral("R1")},
         QStringLiteral("ＣＧ作品発表ボード"),
         QString()},
        {"two lines above a rule",
         {QStringLiteral("パソコンソフト"), QStringLiteral("ＭＳ－ＤＯＳ用"),
          QStringLiteral("  |---- "), QStringLiteral("R2"), QStringLiteral("R1")},
         QStringLiteral("パソコンソフト"),
         QStringLiteral("ＭＳ－ＤＯＳ用")},
        {"no rule",
         {QStringLiteral("R5"), QStringLiteral("R4"), QStringLiteral("題名"), QStringLiteral("R2"),
          QStringLiteral("R1")},
         QStringLiteral("題名"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.answer(Answer::Yes, QStringLiteral("「cg」のデータが見つかりました。"));
        read(c.screen + QStringList{kJump, tkyLine(1205)});
        ASSERT_TRUE(p.forms[1].inUse());
        EXPECT_EQ(p.forms[1].Command, QStringLiteral("cg"));
        EXPECT_EQ(p.forms[1].path, QStringLiteral("*cg.DAT"));
        EXPECT_EQ(p.forms[1].Msg1, c.msg1);
        EXPECT_EQ(p.forms[1].Msg2, c.msg2);
        // The reads share p, so the form and the memory of the form worked on last are cleared.
        // The next case then has to ask again and gets slot 1 again.
        p.forms.freeSlot(1);
        p.CurrentForm = 0;
    }
}

TEST_F(TokyoBbsReaderTest, ListingLinesAreTakenOnlyOnABoard) {
    const int f = openForm(5, QStringLiteral("cg"), {});
    read({tkyLine(1), kJump, tkyLine(3), QStringLiteral("TOK:\\>"), tkyLine(4), kJump, tkyLine(5),
          QStringLiteral("―――― TOKYO  BBS ――――"), tkyLine(6)});
    EXPECT_EQ(entries(f), QStringList({tkyLine(5), tkyLine(3)}));
}

TEST_F(TokyoBbsReaderTest, TheBoardIdIsComparedExactly) {
    openForm(5, QStringLiteral("CG"), {});
    platform.answer(Answer::No, QStringLiteral("「cg」"));
    read({kJump, tkyLine(1), tkyLine(2)});
    // Two listing lines follow the jump but one question is shown: the No holds for the rest of
    // the board.
    EXPECT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(p.forms[1].entryCount(), 0);
}

TEST_F(TokyoBbsReaderTest, TheSameListingTwiceAddsNothingTheSecondTime) {
    const int f = openForm(5, QStringLiteral("cg"), {});
    read({kJump, tkyLine(1205), tkyLine(1204), tkyLine(99)});
    EXPECT_EQ(ctx.counters.added, 3);
    // The counter runs on across reads, so 3 again means nothing was added. Entry 1205 counts as
    // known although its title differs, and the form keeps the old line.
    read({kJump, tkyLine(1205, QStringLiteral("new title")), tkyLine(1204), tkyLine(99)});
    EXPECT_EQ(ctx.counters.added, 3);
    EXPECT_EQ(entries(f), QStringList({tkyLine(1205), tkyLine(1204), tkyLine(99)}));
}

} // namespace
} // namespace kestrin::test
