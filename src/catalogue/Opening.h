// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrin {

struct Program;

// The filter list of the shared open and save dialog ("description|pattern" pairs).
QString dataFileFilter();
// The filter the open and save dialogs start with: "すべてのﾌｧｲﾙ (*.*)".
inline constexpr int kAllFilesFilter = 6;

// "開く(&O)...": the open dialog (several files may be chosen) and OpenFiles on its answer.
void OpenCommand(Program& p);

// Opens what a request names: one path; a path whose name part holds a wildcard, matched
// case-insensitively in its folder; or several files as a FileSelection text (names in one
// folder, or full paths from several).
// Stops at the first limit; puts the request at the front of the recent files when something
// was loaded (not while reopening at start-up or closing down, nor with "OpenFileMemory").
void OpenFiles(Program& p, const QString& request);

// Checks one file (extension, already open), reads it into a free slot, asks for the library
// information when the file names no net, links a search result to the open data files, and
// opens its catalogue window. Sets the stop flag when a window limit is hit or the window
// could not be created; raises p.loadCount for each load performed.
void LoadDataFile(Program& p, const QString& path);

// Gives every entry of a result slot the link to the first data-file entry (slots 1..50 in
// order, entries in order) whose text equals the result entry's text from its 17th character
// on; 0 when there is none.
void LinkResultEntries(Program& p, int resultForm);

} // namespace kestrin
