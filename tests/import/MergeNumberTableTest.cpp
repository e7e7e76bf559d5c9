// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/Merge.h"

namespace kestrin::test {
namespace {

using M = MarkState;

class MergeNumberTableTest : public ImportTest {};

std::vector<int> numbersOf(const QStringList& entries, int net) {
    std::vector<int> n;
    for (const QString& e : entries)
        n.push_back(int(libraryEntryNumber(net, e)));
    return n;
}

// The single-line merge keeps a table of a form's entry numbers for the whole import; the
// listing merge reads the numbers from the entries. A listing that inserts one entry and
// removes another leaves the form as long as it was, and the single-line merge that follows
// in the same import still finds every entry where it now stands.
TEST_F(MergeNumberTableTest, ASingleLineAfterAListingOfTheSameLengthFindsTheMovedEntries) {
    const int net = NetTable::YuiNet;
    const int f = openForm(net, QStringLiteral("50"),
                           {{yuiLine(9, 1), M::Unmarked},
                            {yuiLine(7, 1), M::Unmarked},
                            {yuiLine(5, 1), M::Unmarked},
                            {yuiLine(3, 1), M::Unmarked}});
    MergeSingleLine(p, ctx, f, yuiLine(9, 1)); // builds the table: nothing changes
    MergeCursor cursor;
    MergeListingLine(p, ctx, f, yuiLine(9, 1), cursor); // aligned at 9
    MergeListingLine(p, ctx, f, yuiLine(8, 1), cursor); // inserted
    MergeListingLine(p, ctx, f, yuiLine(5, 1), cursor); // 7 withdrawn
    ASSERT_EQ(numbersOf(entries(f), net), std::vector<int>({9, 8, 5, 3}));
    MergeSingleLine(p, ctx, f, yuiLine(8, 2));                            // 8 grew
    MergeSingleLine(p, ctx, f, yuiLine(6, 1));                            // between 8 and 5
    MergeSingleLine(p, ctx, f, yuiLine(3, 1, QStringLiteral("c"), true)); // 3 withdrawn
    EXPECT_EQ(entries(f),
              QStringList({yuiLine(9, 1), yuiLine(8, 2), yuiLine(6, 1), yuiLine(5, 1)}));
    EXPECT_EQ(ctx.counters.added, 2);
    EXPECT_EQ(ctx.counters.updated, 1);
    EXPECT_EQ(ctx.counters.deleted, 2);
    expectTotalsInStep();
}

} // namespace
} // namespace kestrin::test
