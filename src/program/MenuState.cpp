// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/MenuState.h"

#include "program/ToolbarButtons.h"

namespace kestrin {

// Marks every button's command as built and fetches each button's name and hint by its 0-based
// index.
MenuState::MenuState() {
    buttonCommandBuilt.fill(true);
    for (int k = 0; k < kToolbarButtons; ++k) {
        buttonNames[size_t(k)] = toolbarButtonName(k);
        buttonHints[size_t(k)] = toolbarButtonHint(k);
    }
}

} // namespace kestrin
