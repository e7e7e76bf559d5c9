// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window's condition line names every criterion of a search and how they join.
#include "program/Program.h"
#include "search/SearchRun.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(SearchConditionLineTest, EachConfirmedSearchSaysItsCriteriaAndTheirJoint) {
    // The ones digit of the mode is the field and the tens digit is how to compare: for data names
    // 11 joins with "or" and 21 with "and", for dates 13 is "from" and 23 is "up to".
    const struct {
        int mode;
        const char* expected;
    } cases[] = {
        {11, "検索条件:  A or B or C"}, {21, "検索条件:  A and B and C"},
        {12, "検索条件:  A or B or C"}, {16, "検索条件:  A or B or C"},
        {13, "検索条件:  A 以後"},      {23, "検索条件:  A 以前"},
        {14, "検索条件:  A 以上"},      {15, "検索条件:  A 以上"},
        {24, "検索条件:  A 以下"},      {25, "検索条件:  A 以下"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        test::FakePlatform platform;
        Program p{platform};
        SearchRequest r;
        r.SearchMode = c.mode;
        // All cases get three criteria, so the date, size and count rows also show that those
        // searches name just the first.
        r.SearchCriteria = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        SearchRun run(p, r);
        // The line is complete after load(): no data is open and no tick is needed.
        run.load();
        EXPECT_EQ(run.label[3], QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace kestrin
