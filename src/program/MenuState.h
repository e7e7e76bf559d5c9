// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace kestrin {

// The enabled state of the menus and toolbar buttons, as UpdateMenuState leaves it, and the
// texts of the toolbar buttons (those of buttons 9 to 13 follow the recent files).
struct MenuState {
    MenuState();

    bool topMenusEnabled = false; // off during start-up and long operations
    bool anyData = false;         // D: at least one data file is open
    bool anyWindow = false;       // W: at least one window is open

    std::array<QString, 39> buttonNames;
    std::array<QString, 39> buttonHints;
    // False for a button whose menu item has no command in this program yet: it stays
    // greyed, like its menu item, whatever its group says.
    std::array<bool, 39> buttonCommandBuilt;

    // The recent-file items as RebuildRecentMenu leaves them: item k (0-based) is shown while
    // recentShown[k]; its caption is "&" + (k + 1) + " " + the display text, in which an "&"
    // is doubled (the caption is a text with an access key, as buttons 9 to 13's names are).
    std::array<QString, 5> recentCaptions;
    std::array<bool, 5> recentShown{};
    bool recentSeparatorShown = false;
};

// The groups of the menu state: always enabled, enabled while a data file is open (D),
// enabled while any catalogue window is open (W), or following a recent-file entry.
enum class EnableGroup { Always, AnyData, AnyWindow, Recent };

} // namespace kestrin
