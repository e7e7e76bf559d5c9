// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Search.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// A result window shows the column header of its net as it was when the window opened: a
// later change of the net's definition is for data windows only.
TEST(ResultHeader, AResultWindowKeepsTheHeaderItWasOpenedWith) {
    // The program keeps references to the platform and the frame it is built from, so both are
    // declared before it and outlive it.
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    const int f = p.forms.freeDataSlot();
    p.forms[f].caption = QStringLiteral("NIFTY-Serve [F.DAT]");
    p.forms[f].net = 1;
    p.forms[f].Command = QStringLiteral("FGAL/3");
    p.forms.appendEntry(f, QStringLiteral("  18  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   "
                                          "騎士のﾄﾞｯﾄ絵"));
    // The slot is filled by hand and not by OpenFiles, so the count of open data has to be raised
    // by hand too.
    ++p.forms.OpenDataCount;
    SearchRequest request;
    request.SearchMode = IdField;
    request.SearchCriteria[0] = QStringLiteral("GBB");
    RunSearch(p, request);
    // A saved result line is the command padded to 16 columns with the entry after it: "FGAL/3"
    // takes ten blanks more, then the entry starts with two of its own.
    const QString saved = dir.writeLines(
        QStringLiteral("r.dat"),
        {QStringLiteral("[VA200 Search DAT]"), QStringLiteral("NetName=NIFTY-Serve"),
         QStringLiteral("FGAL/3            18  GBB01234 96/11/28  869017  290 B KNIGHT.LZH")});
    OpenFiles(p, saved);
    std::vector<int> results;
    // Result windows live in the negative slots, from -kMaxResults up to -1.
    for (int r = -FormTable::kMaxResults; r <= -1; ++r)
        if (p.forms[r].inUse())
            results.push_back(r);
    ASSERT_EQ(results.size(), 2u) << "the run's window and the saved one";

    // Copied before the change below, since the table itself holds the new caption afterwards.
    const QString before = p.nets[1].columnCaption;
    p.nets[1].name = QStringLiteral("Renamed");
    p.nets[1].columnCaption = QStringLiteral("new columns");
    for (int r : results) {
        // The heading of the command column is four full-width characters and eight blanks, 16
        // columns in all, so the net's own caption stands above the entry.
        EXPECT_EQ(CatalogueHeaderLine(p, r, 2), QStringLiteral("コマンド        ") + before) << r;
        EXPECT_EQ(p.forms[r].caption, QStringLiteral("NIFTY-Serve [検索結果]")) << r;
    }
    EXPECT_EQ(CatalogueHeaderLine(p, f, 2), QStringLiteral("new columns"));

    // A slot used again takes the header of its new window.
    platform.answer(Answer::No);
    // Two answers are queued, as many as there are windows to close.
    platform.answer(Answer::No);
    for (int r : results)
        ASSERT_TRUE(CloseWindow(p, r));
    RunSearch(p, request);
    int shown = 0;
    for (int r = -FormTable::kMaxResults; r <= -1; ++r)
        if (p.forms[r].inUse()) {
            // Without this count the header check would also pass if the search had opened no
            // window at all.
            ++shown;
            EXPECT_EQ(CatalogueHeaderLine(p, r, 2), QStringLiteral("コマンド        new columns"));
        }
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace kestrin
