// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/MenuState.h"

#include <QString>

#include <array>
#include <string_view>

namespace kestrin {

struct Program;

// Recomputes the enabled groups from the open windows; with no window open the three status
// counters go back to "    0/    0".
void UpdateMenuState(Program& p);

// The group of a toolbar button (0..38).
EnableGroup buttonGroup(int button);
// Whether a toolbar button is shown enabled now (its face, not its greyed face).
bool ButtonEnabled(const Program& p, int button);

// The group of a menu item by its name ("mnuFileClose", "mnuEditCopy", ...). Items not
// named in a group are always enabled. The copy item belongs to W although its button
// belongs to D.
EnableGroup menuItemGroup(std::string_view item);
bool MenuItemEnabled(const Program& p, std::string_view item);

// The hint shown in the status bar when a top menu opens: 0 File, 1 Edit, 2 Settings,
// 3 Options, 4 Window, 5 Help.
QString topMenuHint(int menu);
// Shows that hint (hiding the tip), as opening a top menu does.
void ShowMenuHint(Program& p, int menu);

} // namespace kestrin
