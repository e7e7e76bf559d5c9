// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/LogReaders.h"
#include "import/LogSource.h"

namespace kestrin::test {
namespace {

// The last word of the title, FGAL, becomes the first part of the key.
const QString kTitle =
    QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL");
const QString kListHeader = QStringLiteral("番号　総数　登録済　最新　　ライブラリ名");
const QString kListLine = QStringLiteral("  3    18    18  96/11/28  ＲＰＧキャラクター画像");
// A heading names the library directly. Its number 3 gives FGAL/3, as does the choice of 3 from
// the list.
const QString kHeading = QStringLiteral("－ LIB  3 ＲＰＧキャラクター画像 －");

class NiftyReaderTest : public ImportTest {
protected:
    void read(const QStringList& lines) {
        LogSource log(logBytes(lines));
        ReadNiftyLog(p, ctx, log);
    }
};

// The first choice, 4, comes before the library list and picks no library. The 3 typed after the
// list does, and Msg2 becomes the list line of library 3, not the line of 12 that was read last.
TEST_F(NiftyReaderTest, FollowsTheForumToTheLibraryAndCreatesItsFile) {
    platform.answer(Answer::Yes,
                    QStringLiteral("「TEST.LOG」に「FGAL/3」のデータが見つかりました。"));
    read({QStringLiteral("ようこそNIFTY-Serveへ"), kTitle, QStringLiteral("＞  4"),
          QStringLiteral("データライブラリ　メニュー"), kListHeader, kListLine,
          QStringLiteral(" 12    20    20  96/11/28  その他"), QStringLiteral("＞3"),
          nifLine(18, 290), nifLine(17, 115), QStringLiteral("＞")});
    const FormSlot& s = p.forms[1];
    EXPECT_EQ(s.caption, QStringLiteral("**NIFTY-Serve [New File]"));
    // The library number is filled up to two digits, so FGAL and 3 give FGAL.03.
    EXPECT_EQ(s.path, QStringLiteral("*FGAL.03"));
    EXPECT_EQ(s.Command, QStringLiteral("FGAL/3"));
    EXPECT_EQ(s.Msg1, kTitle);
    EXPECT_EQ(s.Msg2, kListLine);
    EXPECT_EQ(entries(1), QStringList({nifLine(18, 290), nifLine(17, 115)}));
    EXPECT_EQ(ctx.counters.added, 2);
    EXPECT_EQ(p.CurrentForm, 1);
    EXPECT_GT(frame.gaugeChanges, 2); // shown, moved, hidden
    EXPECT_FALSE(p.status.gaugeVisible);
}

TEST_F(NiftyReaderTest, EntryLinesAreTakenOnlyWhileListingALibrary) {
    struct Case {
        const char* name;
        QStringList before;
        bool taken;
    };
    // Each case ends with the same entry line, and only the lines before it decide whether it is
    // taken. The two list cases differ in one line: a set command leaves the list waiting for a
    // choice, while xyz ends it, so the 3 that follows picks nothing.
    const Case cases[] = {
        {"no forum title yet", {kHeading}, false},
        {"library heading", {kTitle, kHeading}, true},
        {"library list choice with >", {kTitle, kListHeader, QStringLiteral("番号 >3")}, true},
        {"a settings command keeps the list context",
         {kTitle, kListHeader, QStringLiteral("＞set"), QStringLiteral("＞3")},
         true},
        {"another line breaks the list context",
         {kTitle, kListHeader, QStringLiteral("＞xyz"), QStringLiteral("＞3")},
         false},
        {"a File Finder forgets the forum",
         {kTitle, kHeading, QStringLiteral("  FGAL File Finder    FGALFF  ")},
         false},
        {"the e-mail menu forgets the forum",
         {kTitle, kHeading,
          QStringLiteral("電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）")},
         false},
        {"a forum menu choice forgets the library",
         {kTitle, kHeading, kTitle, QStringLiteral("＞  1")},
         false},
        {"a new title forgets the library", {kTitle, kHeading, kTitle}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the slot and CurrentForm cleared, an entry that is taken has to ask for a new file
        // again. The number of boxes shown therefore tells whether the line was taken.
        p.forms.freeSlot(1);
        p.CurrentForm = 0;
        platform.shown.clear();
        if (c.taken)
            platform.answer(Answer::Yes);
        read(c.before + QStringList{nifLine(5, 1)});
        EXPECT_EQ(p.forms[1].entryCount(), c.taken ? 1 : 0);
        EXPECT_EQ(platform.shown.size(), c.taken ? 1u : 0u);
    }
}

// The limit is checked from both sides: the line ending in X has 40 characters and is passed over,
// the one ending in XY has 41 and is stored.
TEST_F(NiftyReaderTest, AnEntryLineNeedsMoreThanFortyCharacters) {
    const int f = openForm(1, QStringLiteral("FGAL/3"), {});
    read({kTitle, kHeading, nifLine(5, 1, QStringLiteral("X")),
          nifLine(6, 1, QStringLiteral("XY"))});
    EXPECT_EQ(nifLine(5, 1, QStringLiteral("X")).size(), 40);
    EXPECT_EQ(entries(f), QStringList({nifLine(6, 1, QStringLiteral("XY"))}));
}

// The form holds 9 to 1 and the log lists 9, 8, 7, a prompt, then 4 and 3. After a prompt of more
// than 40 characters the lines align afresh at 4, so 6 and 5 stay. After a short one the listing
// counts as continuous, and 6 and 5 are removed as withdrawn.
TEST_F(NiftyReaderTest, ALongPromptBetweenPagesStartsANewAlignment) {
    std::vector<std::pair<QString, MarkState>> stored;
    for (int n = 9; n >= 1; --n)
        stored.push_back({nifLine(n, 10), MarkState::Unmarked});
    const QString longPrompt =
        QStringLiteral("続けますか？ (Y/N/番号/E:終了/B:戻る/H:ヘルプ) ----------->");
    ASSERT_GT(longPrompt.size(), 40);
    for (const auto& [prompt, deleted] :
         {std::pair{longPrompt, 0}, std::pair{QStringLiteral("続けますか？"), 2}}) {
        const int f = openForm(1, QStringLiteral("FGAL/3"), stored);
        ctx.counters = {};
        read({kTitle, kHeading, nifLine(9, 10), nifLine(8, 10), nifLine(7, 10), prompt,
              nifLine(4, 10), nifLine(3, 10)});
        EXPECT_EQ(ctx.counters.deleted, deleted) << prompt.toStdString();
        EXPECT_EQ(p.forms[f].entryCount(), 9 - deleted);
        p.forms.freeSlot(f);
    }
}

// The stored key is in lower case and still matches, so no box appears. Entry 5 is unchanged, and
// new header texts alone must not put a star on the caption.
TEST_F(NiftyReaderTest, HeaderLinesFollowTheLogWithoutMarkingTheFileChanged) {
    const int f = openForm(1, QStringLiteral("fgal/3"), {{nifLine(5, 1), MarkState::Unmarked}});
    p.forms[f].Msg1 = QStringLiteral("old");
    const QString caption = p.forms[f].caption;
    read({kTitle, kHeading, nifLine(5, 1)});
    EXPECT_EQ(p.forms[f].Msg1, kTitle);
    EXPECT_EQ(p.forms[f].Msg2, kHeading);
    EXPECT_EQ(p.forms[f].caption, caption);
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(NiftyReaderTest, TheGoWordBecomesAPlainFileName) {
    platform.answer(Answer::Yes);
    // The command keeps the whole word in upper case, but the file name takes only what follows
    // the last slash. Here that is two dots, and with the dot and number 12 behind them the name
    // becomes ...12 without any folder in it.
    read({QStringLiteral("＜悪い名前＞ ../x/.."), QStringLiteral("－ LIB 12 x －"), nifLine(5, 1)});
    EXPECT_EQ(p.forms[1].Command, QStringLiteral("../X/../12"));
    EXPECT_EQ(p.forms[1].path, QStringLiteral("*...12")); // only the name part is kept
    platform.answer(Answer::Yes);
    // The first form is still open under another key, so this library goes into slot 2.
    read({QStringLiteral("＜名前＞  ab/cd"), QStringLiteral("－ LIB 12 x －"), nifLine(5, 1)});
    EXPECT_EQ(p.forms[2].path, QStringLiteral("*CD.12"));
}

} // namespace
} // namespace kestrin::test
