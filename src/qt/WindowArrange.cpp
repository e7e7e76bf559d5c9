/*
 * Arranges the windows inside an MDI area: cascading and tiling use Qt's own placement, while
 * minimising goes through the subwindow list.
 */
#include "qt/WindowArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kestrin {

void cascadeWindows(QMdiArea* area) { area->cascadeSubWindows(); }
void tileOneAboveAnother(QMdiArea* area) { area->tileSubWindows(); }
void tileSideBySide(QMdiArea* area) { area->tileSubWindows(); }
void arrangeIcons(QMdiArea*) {}
void minimiseAll(QMdiArea* area) {
    for (QMdiSubWindow* w : area->subWindowList())
        w->showMinimized();
}

} // namespace kestrin
