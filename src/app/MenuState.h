#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace kestrin {

struct Program;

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
    // recentShown[k]; its caption is "&" + (k + 1) + " " + the display text.
    std::array<QString, 5> recentCaptions;
    std::array<bool, 5> recentShown{};
    bool recentSeparatorShown = false;
};

// The groups of the menu state: always enabled, enabled while a data file is open (D),
// enabled while any catalogue window is open (W), or following a recent-file entry.
enum class EnableGroup { Always, AnyData, AnyWindow, Recent };

// Recomputes the enabled groups from the open windows; with no window open the three status
// counters go back to "    0/    0".
void UpdateMenuState(Program& p);

// The group of a toolbar button (0..38).
EnableGroup buttonGroup(int button);
// Whether a toolbar button is shown enabled now (its face, not its greyed face).
bool buttonEnabled(const Program& p, int button);

// The group of a menu item by its name ("mnuFileClose", "mnuEditCopy", ...). Items not
// named in a group are always enabled. The copy item belongs to W although its button
// belongs to D.
EnableGroup menuItemGroup(std::string_view item);
bool menuItemEnabled(const Program& p, std::string_view item);

// The hint shown in the status bar when a top menu opens: 0 File, 1 Edit, 2 Settings,
// 3 Options, 4 Window, 5 Help.
QString topMenuHint(int menu);
// Shows that hint (hiding the tip), as opening a top menu does.
void ShowMenuHint(Program& p, int menu);

} // namespace kestrin
