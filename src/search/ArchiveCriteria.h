// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/SearchMatcher.h"
#include "search/SearchRequest.h"

#include <vector>

namespace kestrin {

class CatalogueText;
class NetTable;

// The criteria of a search over a whole archive: one confirmed search of each kind asked for
// (a data-name search, a date on or after, a size at most, ...), all of which an entry must
// match. Each one matches by the search's own matcher, as the windowed search run does. A
// value holds the matchers' working room: one per thread.
class ArchiveCriteria {
public:
    explicit ArchiveCriteria(const std::vector<SearchRequest>& searches);

    // Whether a catalogue of the net can match: the net is known and has every searched
    // field, as the search run tells a searchable data file.
    bool searchable(const NetTable& nets, int net) const;
    // The entries of a catalogue that match every criterion (numbers from 1, in order) into
    // hits. A saved search result has none: its lines are no entries of a library.
    void findHits(const CatalogueText& catalogue, const NetTable& nets,
                  std::vector<int>& hits) const;

private:
    std::vector<SearchMatcher> matchers_;
};

} // namespace kestrin
