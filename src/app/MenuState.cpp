/*
 * Sets the menu flags from the open-window counts before notifying the frame, so the flags are
 * already current.
 */
#include "app/MenuState.h"

#include "app/Program.h"
#include "prefs/StatusBar.h"

namespace kestrin {

void UpdateMenuState(Program& p) {
    p.menu.anyData = p.forms.OpenDataCount > 0;
    p.menu.anyWindow = p.forms.OpenDataCount + p.forms.OpenResultCount > 0;
    if (!p.menu.anyWindow)
        ResetCounters(p);
    p.frame().menuStateChanged();
}

} // namespace kestrin
