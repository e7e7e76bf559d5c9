#pragma once

namespace kestrin {

struct Program;

// The enabled state of the menus and toolbar buttons, as UpdateMenuState leaves it.
struct MenuState {
    bool topMenusEnabled = false; // off during start-up and long operations
    bool anyData = false;         // D: at least one data file is open
    bool anyWindow = false;       // W: at least one window is open
};

// Recomputes the enabled groups from the open windows; with no window open the three status
// counters go back to "    0/    0".
void UpdateMenuState(Program& p);

} // namespace kestrin
