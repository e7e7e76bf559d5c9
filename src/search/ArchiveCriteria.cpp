// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/ArchiveCriteria.h"

#include "catalogue/CatalogueText.h"
#include "program/NetTable.h"

namespace kestrin {

// Builds one matcher for each search request and lists the numbers of the catalogue entries that
// satisfy all of them. findHits() empties hits before it asks searchable(), so a catalogue that
// cannot match leaves no results of an earlier call behind.
ArchiveCriteria::ArchiveCriteria(const std::vector<SearchRequest>& searches) {
    matchers_.reserve(searches.size());
    for (const SearchRequest& r : searches)
        matchers_.emplace_back(r);
}

bool ArchiveCriteria::searchable(const NetTable& nets, int net) const {
    // Without matchers nothing is searchable; otherwise every entry would pass the loop in
    // findHits() untested.
    if (net < 1 || net > NetTable::kNets || matchers_.empty())
        return false;
    for (const SearchMatcher& m : matchers_)
        if (nets[net].field(m.field()).start <= 0)
            return false;
    return true;
}

void ArchiveCriteria::findHits(const CatalogueText& catalogue, const NetTable& nets,
                               std::vector<int>& hits) const {
    hits.clear();
    if (catalogue.result || !searchable(nets, catalogue.net))
        return;
    const NetDefinition& d = nets[catalogue.net];
    const int n = catalogue.entryCount();
    for (int i = 1; i <= n; ++i) {
        const QStringView e = catalogue.entry(i);
        bool hit = true;
        for (const SearchMatcher& m : matchers_)
            if (!m.matches(e, d.field(m.field()))) {
                // One failed criterion settles the entry, so the remaining matchers are skipped.
                hit = false;
                break;
            }
        if (hit)
            hits.push_back(i);
    }
}

} // namespace kestrin
