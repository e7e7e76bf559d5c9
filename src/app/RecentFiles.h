#pragma once

#include <QString>

namespace kestrin {

struct Program;

// Puts an open request (or a saved path) at the front of the five recent files.
void AddRecentFile(Program& p, const QString& text);

// Rebuilds the recent-file menu items and the names of toolbar buttons 9 to 13.
void RebuildRecentMenu(Program& p);

// The menu text of a recent entry: NULs turned into quoted names, the program folder dropped.
QString recentDisplayText(const Program& p, const QString& entry);

} // namespace kestrin
