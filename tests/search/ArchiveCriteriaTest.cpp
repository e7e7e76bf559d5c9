// SPDX-License-Identifier: GPL-3.0-or-later
// The archive road's search and the windowed search run find the same hits: both match with
// the search's one matcher, one over catalogues read from bytes, the other over open slots.
#include "search/ArchiveCriteria.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/DataFile.h"
#include "program/Program.h"
#include "search/SearchRun.h"
#include "support/ArchiveTree.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace kestrin;

namespace {

using Hit = std::pair<int, int>; // catalogue (from 1), entry number there

// Checks the two ways of searching against each other, over twelve catalogues held both as raw
// bytes and as loaded slots. request() fills the criteria from the first place on; windowed() and
// archive() run such requests and reduce their results to sets of catalogue and entry pairs, which
// can be compared directly. The pairs agree only if catalogue k of the byte list sits in slot k +
// 1, so SetUp fills both in the same order in a fresh program.
SearchRequest request(int mode, std::initializer_list<const char16_t*> criteria) {
    SearchRequest r;
    r.SearchMode = mode;
    size_t i = 0;
    for (const char16_t* c : criteria)
        r.SearchCriteria[i++] = QString::fromUtf16(c);
    return r;
}

class ArchiveCriteriaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Twelve catalogues cycle through five nets, so nets 1 and 2 occur three times and the
        // others twice.
        static const int nets[] = {1, 2, 4, 5, 3};
        for (int k = 0; k < 12; ++k) {
            bytes.push_back(test::archiveCatalogue(nets[k % 5], QStringLiteral("LIB%1").arg(k), 300,
                                                   uint32_t(k + 7)));
            const int f = p.forms.freeDataSlot();
            p.forms.resetForLoad(f);
            // Reads the very bytes kept for archive(), so both searches start from the same data.
            readDataFile(p.forms, p.nets, f, bytes.back());
            NormaliseOrder(p.forms, f);
            p.forms[f].caption = QStringLiteral("F%1").arg(f);
            ++p.forms.OpenDataCount;
        }
    }

    std::set<Hit> windowed(const SearchRequest& r) {
        SearchRun run(p, r);
        run.load();
        run.runToEnd();
        std::set<Hit> hits;
        // Results land in the negative slots, and each row links back to the form and entry it
        // came from; that link is the hit.
        for (int slot = -FormTable::kMaxResults; slot <= -1; ++slot) {
            const FormSlot& s = p.forms[slot];
            // Rows count from 1 and links from 0, so row 1 uses links[0]. A slot not in use is
            // passed over by the loop condition.
            for (int i = 1; s.inUse() && i <= s.entryCount(); ++i)
                hits.insert({s.links[size_t(i - 1)].form, s.links[size_t(i - 1)].index});
            p.forms.freeSlot(slot);
        }
        // Together with freeing the slots, this lets the next call start without old results; one
        // test calls windowed() four times in a row.
        p.forms.OpenResultCount = 0;
        return hits;
    }

    std::set<Hit> archive(const std::vector<SearchRequest>& searches) {
        const ArchiveCriteria criteria(searches);
        std::set<Hit> hits;
        CatalogueText c;
        // Reused for each catalogue, so agreement depends on findHits() replacing the contents:
        // hits left from an earlier catalogue would be counted under the wrong number.
        std::vector<int> found;
        for (size_t k = 0; k < bytes.size(); ++k) {
            c.read(std::string_view(bytes[k].constData(), size_t(bytes[k].size())), p.nets);
            criteria.findHits(c, p.nets, found);
            for (int i : found)
                hits.insert({int(k) + 1, i});
        }
        return hits;
    }

    // Declared before p, which is constructed from both.
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    std::vector<QByteArray> bytes;
};

TEST_F(ArchiveCriteriaTest, EveryModeFindsWhatTheWindowedSearchFinds) {
    const SearchRequest modes[] = {
        request(11, {u"騎士", u"DRAGON", u"ｴﾙﾌ"}),
        request(21, {u"dragon", u"妖精"}),
        request(12, {u"gb1", u"GB22"}),
        request(16, {u"f12", u".lzh"}),
        request(13, {u"95/06/15"}),
        request(23, {u"91/02/03"}),
        request(14, {u"800000"}),
        request(24, {u"5000"}),
        request(15, {u"390"}),
        request(25, {u"3"}),
    };
    for (const SearchRequest& r : modes) {
        const std::set<Hit> expected = windowed(r);
        // Without this, two empty sets would pass as agreement.
        EXPECT_FALSE(expected.empty()) << r.SearchMode;
        EXPECT_EQ(archive({r}), expected) << r.SearchMode;
    }
}

TEST_F(ArchiveCriteriaTest, CriteriaOfDifferentKindsAllMatch) {
    const SearchRequest name = request(11, {u"騎士", u"ｴﾙﾌ"});
    const SearchRequest from = request(13, {u"92/01/01"});
    const SearchRequest to = request(23, {u"97/12/31"});
    const SearchRequest size = request(14, {u"300000"});
    std::set<Hit> expected;
    const std::set<Hit> a = windowed(name), b = windowed(from), c = windowed(to),
                        d = windowed(size);
    // Intersects the four results by hand, since archive() given several requests must return only
    // entries that satisfy all of them.
    for (const Hit& h : a)
        if (b.count(h) && c.count(h) && d.count(h))
            expected.insert(h);
    EXPECT_FALSE(expected.empty());
    // Shows that the dates and the size really removed some of the name hits; otherwise ignoring
    // those requests would go unnoticed.
    EXPECT_LT(expected.size(), a.size());
    EXPECT_EQ(archive({name, from, to, size}), expected);
    // A net without one of the fields (People has no size) has no hits at all.
    for (const Hit& h : archive({name, size}))
        EXPECT_NE(p.forms[h.first].net, int(NetTable::People));
}

} // namespace
