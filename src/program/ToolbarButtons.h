// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrin {

// The 39 toolbar buttons, numbered 0 to 38. Each runs the command of one menu item.
constexpr int kToolbarButtons = 39;
constexpr int kLayoutGap = 98; // a separator gap in the ToolbarLayout
constexpr int kLayoutEnd = 99;

// The built-in name and hint of a button, as start-up sets them. Buttons 9 to 13 belong to
// the recent files; their built-in name is "&k (ﾅｼ)".
QString toolbarButtonName(int button);
QString toolbarButtonHint(int button);
// The name of a recent-file button while its entry is empty: "&1 (ﾅｼ)" to "&5 (ﾅｼ)".
QString emptyRecentButtonName(int recent);
// The menu item whose command a button runs ("mnuFileOpen", ...).
const char* toolbarButtonCommand(int button);
// A button name as the user reads it in a tip: "&1 a.dat" shows "1 a.dat", "&&" shows "&".
QString withoutMnemonic(const QString& name);

} // namespace kestrin
