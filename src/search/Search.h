// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/SearchRequest.h"

namespace kestrin {

struct Program;

// The six search commands (menu items and toolbar buttons): the search dialog for the kind
// (1 data name, 2 ID, 3 date, 4 size, 5 reference count, 6 file name) and, when confirmed,
// the search run.
void SubSearch(Program& p, int kind);

// The search run of a confirmed request: the main window is hidden while the progress window
// runs, then the pending result slots become result windows. When the hits are shown and some
// were dropped because their window was full, one message says how many.
void RunSearch(Program& p, const SearchRequest& request);

// Every pending result slot (caption "_/" + net) becomes a catalogue window captioned with
// its net's name and " [検索結果]", marked as unsaved, showing its first entries.
void OpenResultWindows(Program& p);

} // namespace kestrin
