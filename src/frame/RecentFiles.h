// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrin {

struct Program;

// Puts an open request (or a saved path) at the front of the five recent files: an entry
// already among the first four moves to the front, anything else pushes the oldest out.
void AddRecentFile(Program& p, const QString& text);

// Rebuilds the recent-file menu items (Program::menu.recentCaptions/recentShown) and the
// names and hints of toolbar buttons 9 to 13, then tells the frame.
void RebuildRecentMenu(Program& p);

// The menu text of a recent entry: NULs turned into quoted names, the program folder dropped.
QString RecentDisplayText(const Program& p, const QString& entry);

} // namespace kestrin
