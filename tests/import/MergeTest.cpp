// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/DeletionFile.h"
#include "import/Merge.h"

#include <QDate>

namespace kestrin::test {
namespace {

using M = MarkState;

// Feeds single log lines to the merge functions and checks entries, marks, counters, shared totals
// and deletion records. MergeListingLine takes the lines of one listing in order and keeps its
// place in a MergeCursor; MergeSingleLine finds the place for each line by itself. ChooseTarget
// decides which form the lines go into. The deletion file is real and stays open during merges, so
// a test that reads it back must open it again before merging further.
class MergeTest : public ImportTest {
protected:
    // An empty result from open() means success. The context gets a pointer to the fixture's own
    // file, which stays valid for the length of the test.
    void SetUp() override {
        ASSERT_TRUE(deletion.open(dir.path() + u'/', QDate(2026, 12, 20)).isEmpty());
        ctx.deletion = &deletion;
    }
    // Deletion records written so far (the header line left out).
    QStringList records() {
        // The file is closed so that all records can be read back from it. Any later merge that
        // may write a record needs deletion.open() first, as ListingMergeCases does.
        deletion.close();
        QStringList lines = cp932::decode(dir.read(DeletionFile::fileName(QDate(2026, 12, 20))))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Guards removeFirst(), which must not be called on an empty list.
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }
    DeletionFile deletion;
};

// Reduces entries to their numbers, so that a test can compare order and presence without spelling
// out whole lines.
std::vector<int> numbersOf(const QStringList& entries, int net) {
    std::vector<int> n;
    for (const QString& e : entries)
        n.push_back(int(libraryEntryNumber(net, e)));
    return n;
}

// One NIFTY-Serve form, one listing: what the form holds afterwards and what was counted.
struct ListingCase {
    const char* name;
    std::vector<std::pair<int, M>> form;      // entry numbers (count 10) and marks
    std::vector<std::pair<int, int>> listing; // number, count
    // Entry numbers from top to bottom, which is newest first.
    std::vector<int> expected;
    int64_t added, updated, deleted;
    // Deletion records this case alone should add. A removed entry without a mark counts as
    // deleted but leaves no record.
    int records;
};

TEST_F(MergeTest, ListingMergeCases) {
    // In the first case the listing starts at 8, so 9 above it is left alone: nothing can be
    // judged withdrawn before the listing has met a stored entry. After that, going from 8 to 6
    // shows that 7 is gone. In "marked entry withdrawn", entry 2 drops out the same way, but with
    // a mark and so with a record.
    const ListingCase cases[] = {
        {"skipped before alignment, removed after",
         {{9, M::Unmarked}, {8, M::Unmarked}, {7, M::Unmarked}, {6, M::Unmarked}},
         {{8, 10}, {6, 10}},
         {9, 8, 6},
         0,
         0,
         1,
         0},
        {"inserted above",
         {{9, M::Unmarked}, {8, M::Unmarked}},
         {{11, 10}, {10, 10}, {9, 10}},
         {11, 10, 9, 8},
         2,
         0,
         0,
         0},
        {"appended below",
         {{5, M::Unmarked}, {4, M::Unmarked}},
         {{5, 10}, {4, 10}, {3, 10}, {2, 10}},
         {5, 4, 3, 2},
         2,
         0,
         0,
         0},
        {"inserted between",
         {{9, M::Unmarked}, {5, M::Unmarked}},
         {{9, 10}, {7, 10}, {5, 10}},
         {9, 7, 5},
         1,
         0,
         0,
         0},
        {"count grew", {{5, M::ExistingMark}}, {{5, 11}}, {5}, 0, 1, 0, 0},
        {"count equal or lower",
         {{5, M::Unmarked}, {4, M::Unmarked}},
         {{5, 10}, {4, 9}},
         {5, 4},
         0,
         0,
         0,
         0},
        {"marked entry withdrawn",
         {{3, M::Unmarked}, {2, M::ExistingMark}, {1, M::NewMark}},
         {{3, 10}, {1, 10}},
         {3, 1},
         0,
         0,
         1,
         1},
        {"empty form", {}, {{2, 1}, {1, 1}}, {2, 1}, 2, 0, 0, 0},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QString, M>> form;
        for (auto [n, m] : c.form)
            form.push_back({nifLine(n, 10), m});
        const int f = openForm(1, QStringLiteral("FGAL/3"), form);
        ctx.counters = {};
        ctx.entryNumbers = {}; // a fresh import for each case
        // The cases share one file for the same date, which grows from case to case, so the
        // records already there are subtracted later.
        const int recordsBefore = int(records().size());
        // records() has just closed the file, and the merge below may have to write to it.
        deletion.open(dir.path() + u'/', QDate(2026, 12, 20));
        // One cursor has to last for all lines of a listing, since it carries the position
        // reached. The next case needs a new one.
        MergeCursor cursor;
        for (auto [n, count] : c.listing)
            MergeListingLine(p, ctx, f, nifLine(n, count), cursor);
        EXPECT_EQ(numbersOf(entries(f), 1), c.expected);
        EXPECT_EQ(ctx.counters.added, c.added);
        EXPECT_EQ(ctx.counters.updated, c.updated);
        EXPECT_EQ(ctx.counters.deleted, c.deleted);
        EXPECT_EQ(int(records().size()) - recordsBefore, c.records);
        deletion.open(dir.path() + u'/', QDate(2026, 12, 20));
        // A star goes in front of the caption exactly when something was counted as changed.
        EXPECT_EQ(p.forms[f].caption.startsWith(u'*'), ctx.counters.total() > 0);
        expectTotalsInStep();
        // Frees the form so that the next case starts with one of its own under the same key and
        // does not add to its totals.
        p.forms.freeSlot(f);
    }
}

// With the same number and text, a higher count is an update, and the mark stays. With the same
// number but another text, the old entry is replaced: the mark goes, and a marked old entry leaves
// a record.
TEST_F(MergeTest, UpdateKeepsTheMarkAndReplacementDropsItWithARecord) {
    const int f = openForm(1, QStringLiteral("FGAL/3"),
                           {{nifLine(6, 10), M::NewMark}, {nifLine(5, 10), M::ExistingMark}});
    MergeCursor cursor;
    MergeListingLine(p, ctx, f, nifLine(6, 12), cursor);
    MergeListingLine(p, ctx, f, nifLine(5, 10, QStringLiteral("OTHER.LZH x")), cursor);
    EXPECT_EQ(entries(f),
              QStringList({nifLine(6, 12), nifLine(5, 10, QStringLiteral("OTHER.LZH x"))}));
    EXPECT_EQ(p.forms[f].mark(1), M::NewMark);
    EXPECT_EQ(p.forms[f].mark(2), M::Unmarked);
    EXPECT_EQ(p.forms[f].existingMarks, 0);
    // A replacement counts twice, as an update and as a deletion. Entry 6 growing from 10 to 12
    // and entry 5 being replaced give 2 updated and 1 deleted.
    EXPECT_EQ(ctx.counters.updated, 2);
    EXPECT_EQ(ctx.counters.deleted, 1);
    EXPECT_EQ(records(), QStringList({QStringLiteral("NIFTY-Serve FGAL/3 ") + nifLine(5, 10)}));
    expectTotalsInStep();
}

// Columns outside the identity and the count do not count as a change: a listed line with the
// same count that differs from the stored entry only there leaves the entry as it is.
TEST_F(MergeTest, AnEqualCountDifferingOnlyInABlankColumnUpdatesNothing) {
    struct Case {
        int net;
        int column; // 1-based, blank in the stored entry
    };
    const Case cases[] = {{NetTable::NiftyServe, 5},
                          {NetTable::NiftyServe, 6},
                          {NetTable::NiftyServe, 32},
                          {NetTable::NiftyServe, 37},
                          {NetTable::YuiNet, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const bool nifty = c.net == NetTable::NiftyServe;
        const QString stored = nifty ? nifLine(5, 10) : yuiLine(5, 10);
        // Stops the test if the column is not blank in the stored line, for then the change below
        // would not test what is meant. Columns count from 1, hence the minus one.
        ASSERT_EQ(stored[c.column - 1], u' ');
        QString listed = stored;
        listed[c.column - 1] = u'x';
        // The stored entry is second and marked, below an entry 6 that the listing can align with.
        // If the merge took the line for another entry, the mark would be lost.
        const int f = openForm(
            c.net, nifty ? QStringLiteral("FGAL/3") : QStringLiteral("50"),
            {{nifty ? nifLine(6, 10) : yuiLine(6, 10), M::Unmarked}, {stored, M::ExistingMark}});
        ctx.counters = {};
        ctx.entryNumbers = {};
        // The two nets reach the comparison by different functions, so both are covered: a listing
        // for NIFTY-Serve and a single line for ゆいNET.
        if (nifty) {
            MergeCursor cursor;
            MergeListingLine(p, ctx, f, nifLine(6, 10), cursor);
            MergeListingLine(p, ctx, f, listed, cursor);
        } else {
            MergeSingleLine(p, ctx, f, listed);
        }
        EXPECT_EQ(p.forms[f].entry(2), stored);
        EXPECT_EQ(p.forms[f].mark(2), M::ExistingMark);
        EXPECT_EQ(p.forms[f].entryCount(), 2);
        EXPECT_EQ(ctx.counters.total(), 0);
        EXPECT_FALSE(p.forms[f].caption.startsWith(u'*'));
        expectTotalsInStep();
        p.forms.freeSlot(f);
    }
}

TEST_F(MergeTest, YuiNetSingleLines) {
    const int f = openForm(4, QStringLiteral("50"),
                           {{yuiLine(6, 30), M::Unmarked},
                            {yuiLine(4, 20), M::ExistingMark},
                            {yuiLine(2, 10), M::Unmarked}});
    // 31 is more than the stored 30, so the entry is rewritten. The same line sent again is equal
    // and changes nothing.
    MergeSingleLine(p, ctx, f, yuiLine(6, 31));                              // count grew
    MergeSingleLine(p, ctx, f, yuiLine(6, 31));                              // equal: nothing
    MergeSingleLine(p, ctx, f, yuiLine(1, 5));                               // below: appended
    MergeSingleLine(p, ctx, f, yuiLine(3, 5, QStringLiteral("gone"), true)); // flagged, absent
    MergeSingleLine(p, ctx, f, yuiLine(9, 5, QStringLiteral("gone"), true)); // flagged, above
    MergeSingleLine(p, ctx, f, yuiLine(4, 20, QStringLiteral("c"), true));   // flagged: removed
    MergeSingleLine(p, ctx, f, yuiLine(2, 10, QStringLiteral("new text")));  // replaced
    MergeSingleLine(p, ctx, f, yuiLine(8, 1));                               // above
    EXPECT_EQ(numbersOf(entries(f), 4), std::vector<int>({8, 6, 2, 1}));
    EXPECT_EQ(p.forms[f].entry(2), yuiLine(6, 31));
    EXPECT_EQ(p.forms[f].entry(3), yuiLine(2, 10, QStringLiteral("new text")));
    EXPECT_EQ(ctx.counters.added, 2);
    // Updated are 6, which grew, and 2, which was replaced. Deleted are 4, which was flagged, and
    // the old text of 2.
    EXPECT_EQ(ctx.counters.updated, 2);
    EXPECT_EQ(ctx.counters.deleted, 2);
    // The record holds the entry as it was stored, not the flagged line that removed it. The
    // replaced entry 2 had no mark and leaves none.
    EXPECT_EQ(records(), QStringList({QStringLiteral("ゆいNET 50 ") + yuiLine(4, 20)}));
    expectTotalsInStep();
}

TEST_F(MergeTest, YuiNetLinesInAnyOrderEndNewestFirst) {
    const int f = openForm(4, QStringLiteral("50"), {});
    // Each line goes to its place by number: 1, then 3 1, then 3 2 1, then 5 3 2 1, and last 5 4 3
    // 2 1.
    for (int n : {1, 3, 2, 5, 4})
        MergeSingleLine(p, ctx, f, yuiLine(n, 1));
    EXPECT_EQ(numbersOf(entries(f), 4), std::vector<int>({5, 4, 3, 2, 1}));
}

TEST_F(MergeTest, TokyoBbsInsertsAndRemovesOnly) {
    const int f = openForm(5, QStringLiteral("CG"),
                           {{tkyLine(1205), M::Unmarked}, {tkyLine(1203), M::ExistingMark}});
    // For this net a stored number is left as it is, even when the title differs; the check on
    // entry 2 below shows the old line.
    MergeSingleLine(p, ctx, f, tkyLine(1205, QStringLiteral("changed title")));
    MergeSingleLine(p, ctx, f, tkyLine(1204));
    MergeSingleLine(p, ctx, f, tkyLine(1202, QStringLiteral("x"), true)); // not stored: ignored
    MergeSingleLine(p, ctx, f, tkyLine(1203, QStringLiteral("x"), true)); // removed
    // A number with five digits has to be compared as a number. Compared as text, 12345 would sort
    // below 1205.
    MergeSingleLine(p, ctx, f, tkyLine(12345));
    EXPECT_EQ(numbersOf(entries(f), 5), std::vector<int>({12345, 1205, 1204}));
    EXPECT_EQ(p.forms[f].entry(2), tkyLine(1205));
    EXPECT_EQ(ctx.counters.added, 2);
    EXPECT_EQ(ctx.counters.deleted, 1);
    EXPECT_EQ(records().size(), 1);
    expectTotalsInStep();
}

TEST_F(MergeTest, NothingPastTheLastEntryIsRemoved) {
    // A flagged line numbered 0 finds the position past the end (which reads as number 0).
    const int f = openForm(5, QStringLiteral("CG"), {{tkyLine(3), M::Unmarked}});
    QString zero = tkyLine(3, QStringLiteral("x"), true);
    // Overwrites the five characters of the number so that it reads as 0, while the withdrawal
    // flag stays set.
    zero.replace(0, 5, QString(5, QChar(0xFF65)));
    // The search ends behind entry 3, where the number also reads as 0. The two zeros match, so
    // the removal must check that an entry stands there, or it would reach past the end.
    MergeSingleLine(p, ctx, f, zero);
    EXPECT_EQ(p.forms[f].entryCount(), 1);
    EXPECT_EQ(ctx.counters.deleted, 0);
    expectTotalsInStep();
}

TEST_F(MergeTest, AFullDataFileRefusesInsertionsAndCountsThem) {
    std::vector<std::pair<QString, M>> full;
    // Fills the form to the limit with numbers from kMaxEntries + 1 down to 2, which leaves 1 free
    // to be added at the end.
    for (int n = FormTable::kMaxEntries + 1; n > 1; --n)
        full.push_back({tkyLine(n), M::Unmarked});
    const int f = openForm(5, QStringLiteral("CG"), full);
    MergeSingleLine(p, ctx, f, tkyLine(20000));
    MergeSingleLine(p, ctx, f, tkyLine(1));
    // Removing 2 brings the form one below the limit, so the line for 1, refused just before, is
    // now accepted. That gives 2 refused, 1 added and 1 deleted.
    MergeSingleLine(p, ctx, f, tkyLine(2, QStringLiteral("x"), true)); // removal still works
    MergeSingleLine(p, ctx, f, tkyLine(1));                            // now there is room
    EXPECT_EQ(p.forms[f].entryCount(), FormTable::kMaxEntries);
    EXPECT_EQ(ctx.counters.refused, 2);
    EXPECT_EQ(ctx.counters.added, 1);
    EXPECT_EQ(ctx.counters.deleted, 1);

    // The listing merge of a full file still updates, and a refused line leaves the cursor
    // where the next listed line belongs.
    std::vector<std::pair<QString, M>> small{{nifLine(8, 10), M::Unmarked},
                                             {nifLine(6, 10), M::Unmarked}};
    // Pads the form to the limit with entries numbered 0, which sort below the 8 and 6 under test.
    small.resize(size_t(FormTable::kMaxEntries), {nifLine(0, 10), M::Unmarked});
    const int g = openForm(1, QStringLiteral("FGAL/3"), small);
    ctx.counters = {};
    MergeCursor cursor;
    MergeListingLine(p, ctx, g, nifLine(8, 11), cursor); // update
    // There is no room for 7, but it belongs between 8 and 6, so the cursor must stay in front of
    // 6. If it moved on as after an insertion, the next line would miss entry 6.
    MergeListingLine(p, ctx, g, nifLine(7, 10), cursor); // refused
    MergeListingLine(p, ctx, g, nifLine(6, 12), cursor); // update, not a removal of 6
    EXPECT_EQ(p.forms[g].entry(1), nifLine(8, 11));
    EXPECT_EQ(p.forms[g].entry(2), nifLine(6, 12));
    EXPECT_EQ(ctx.counters.updated, 2);
    EXPECT_EQ(ctx.counters.refused, 1);
    EXPECT_EQ(ctx.counters.deleted, 0);
    expectTotalsInStep();
}

TEST_F(MergeTest, LibraryKeysMatchByTheRuleOfTheirNet) {
    struct Case {
        int net;
        const char16_t* command;
        const char16_t* key;
        bool matches;
    };
    // The nets compare differently. For 1 and 2 the command is folded to upper case, but a
    // trailing space still counts. For 4 the numbers are compared, so "050" equals "50". For 5
    // blanks around the command are ignored, but case counts.
    const Case cases[] = {
        {1, u"fgal/3", u"FGAL/3", true},
        {1, u"FGAL/3 ", u"FGAL/3", false},
        {2, u"pcsoft/3", u"PCSOFT/3", true},
        {4, u"050", u"50", true},
        {4, u"5", u"50", false},
        {5, u" CG ", u"CG", true},
        {5, u"cg", u"CG", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            libraryKeyMatches(c.net, QString::fromUtf16(c.command), QString::fromUtf16(c.key)),
            c.matches)
            << c.net << " " << QString::fromUtf16(c.command).toStdString();
}

TEST_F(MergeTest, ChooseTargetKeepsTheCurrentFormOfTheSameNetOnly) {
    const int yui = openForm(4, QStringLiteral("3"), {});
    const int tky = openForm(5, QStringLiteral("3"), {});
    p.CurrentForm = yui;
    QString key = QStringLiteral("3");
    MergeCursor cursor;
    // Any position other than 1 will do here: it shows whether ChooseTarget resets the cursor or
    // leaves it alone.
    cursor.position = 7;
    auto describe = [](const QString&) { return NewLibrary{}; };
    // A 東京BBS board "3" does not go into the ゆいNET board "3" worked on last.
    EXPECT_EQ(ChooseTarget(p, ctx, 5, key, &cursor, describe), tky);
    EXPECT_EQ(p.CurrentForm, tky);
    // A change of form sends the cursor back to the first entry, because a position in one form
    // means nothing in another.
    EXPECT_EQ(cursor.position, 1);
    cursor.position = 7;
    EXPECT_EQ(ChooseTarget(p, ctx, 5, key, &cursor, describe), tky);
    EXPECT_EQ(cursor.position, 7); // the same form again: the cursor stays
}

TEST_F(MergeTest, ChooseTargetAsksAndCreatesOrDeclines) {
    // Called with the key to supply the two texts and the suggested file name of a new library.
    // Putting the key into the name shows which key it was given.
    auto describe = [](const QString& k) {
        return NewLibrary{QStringLiteral("m1"), QStringLiteral("m2"), k + QStringLiteral(".DAT")};
    };
    // Lower case on purpose, as the question shows the name in upper case.
    ctx.logName = QStringLiteral("fgal.log");
    QString key = QStringLiteral("FGAL/3");
    platform.answer(
        Answer::No,
        QStringLiteral("「FGAL.LOG」に「FGAL/3」のデータが見つかりました。\n追加しますか？"));
    // 0 stands for no target. Slots count from 1, so it cannot be mistaken for a form.
    EXPECT_EQ(ChooseTarget(p, ctx, 1, key, nullptr, describe), 0);
    EXPECT_EQ(p.CurrentForm, 0);
    platform.answer(Answer::Yes);
    const int f = ChooseTarget(p, ctx, 1, key, nullptr, describe);
    ASSERT_EQ(f, 1);
    const FormSlot& s = p.forms[f];
    // The new file still carries stars in its caption at this point. After a whole import the
    // caption reads "NIFTY-Serve [New File]" and `changed` holds the state.
    EXPECT_EQ(s.caption, QStringLiteral("**NIFTY-Serve [New File]"));
    EXPECT_EQ(s.path, QStringLiteral("*FGAL/3.DAT"));
    EXPECT_EQ(s.Command, key);
    EXPECT_EQ(s.Msg1, QStringLiteral("m1"));
    EXPECT_EQ(s.Msg2, QStringLiteral("m2"));
    EXPECT_EQ(p.forms.OpenDataCount, 0); // the window comes when the import ends

    // PC-VAN asks for the command; the answer, trimmed and upper-cased, becomes the key.
    platform.typeInput(QStringLiteral("  other/7 "));
    QString pcKey = QStringLiteral("GAMESIG/5");
    // Set by ChooseTarget when the user has answered with a command, so that the caller can tell a
    // key typed in from the one found in the log.
    bool answered = false;
    const int g = ChooseTarget(p, ctx, 2, pcKey, nullptr, describe, &answered);
    EXPECT_EQ(g, 2);
    EXPECT_TRUE(answered);
    // The key is passed by reference and rewritten: "GAMESIG/5" from the log gives way to what was
    // typed, and the new form is stored under that.
    EXPECT_EQ(pcKey, QStringLiteral("OTHER/7"));
    EXPECT_EQ(p.forms[g].Command, QStringLiteral("OTHER/7"));
    EXPECT_EQ(
        platform.inputPrompts.back(),
        QStringLiteral(
            "「FGAL.LOG」にデータが見つかりました。\n追加しますか？(ｺﾏﾝﾄﾞを修正してください)"));
    // An answer without text declines the library, and no form is made.
    platform.typeInput(QString());
    QString declined = QStringLiteral("X/1");
    EXPECT_EQ(ChooseTarget(p, ctx, 2, declined, nullptr, describe), 0);
}

TEST_F(MergeTest, NoFreeSlotIsReportedAndDeclined) {
    // Takes up all slots with libraries of other keys, so that neither a matching form nor a free
    // slot is left.
    for (int i = 0; i < FormTable::kMaxData; ++i)
        openForm(1, QStringLiteral("X/") + QString::number(i), {});
    QString key = QStringLiteral("FGAL/3");
    EXPECT_EQ(ChooseTarget(p, ctx, 1, key, nullptr, [](const QString&) { return NewLibrary{}; }),
              0);
    // With no slot to offer, the user is told and not asked: this one message is all that appears,
    // and the result is 0 as for a declined library.
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(
        platform.shown[0].box.text,
        QStringLiteral(
            "「TEST.LOG」に「FGAL/"
            "3」のデータが見つかりましたが、\nこれ以上フォームを表示できないため追加しません。"));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Information);
}

} // namespace
} // namespace kestrin::test
