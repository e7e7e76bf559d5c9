// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Dialogs.h"

#include "program/Program.h"

namespace kestrin {

// Centres a dialog on the main window's inner area: left 1000, inner width 6000 and dialog width
// 4000 give 2000.
int DialogLeft(const Program& p, int width) {
    int v = p.mainWindow.left + p.mainWindow.innerWidth / 2 - width / 2;
    return v < 0 ? 0 : v;
}

int DialogTop(const Program& p, int height) {
    int v = p.mainWindow.top + 800 + p.mainWindow.innerHeight / 2 - height / 2;
    return v < 0 ? 0 : v;
}

} // namespace kestrin
