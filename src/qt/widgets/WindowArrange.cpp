// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/WindowArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

// The windows to arrange, the active one first and then in the order they were last used.
QList<QMdiSubWindow*> windowsInUse(QMdiArea* area, bool minimised) {
    QList<QMdiSubWindow*> list = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(list.begin(), list.end());
    QList<QMdiSubWindow*> chosen;
    for (QMdiSubWindow* w : list)
        if (!w->isHidden() && w->isMinimized() == minimised)
            chosen << w;
    return chosen;
}

// The height of the rows of minimised windows along the bottom edge.
int iconRowsHeight(QMdiArea* area) {
    const QList<QMdiSubWindow*> icons = windowsInUse(area, true);
    if (icons.isEmpty())
        return 0;
    const int width = area->viewport()->width();
    int x = 0, rows = 1, rowHeight = 0;
    for (QMdiSubWindow* w : icons) {
        if (x > 0 && x + w->width() > width) {
            ++rows;
            x = 0;
        }
        x += w->width();
        rowHeight = std::max(rowHeight, w->height());
    }
    return rows * rowHeight;
}

// Tiles the normal windows in a grid that has `across` windows in each row, filling the
// area above the rows of minimised windows.
void tileGrid(QMdiArea* area, bool oneAboveAnother) {
    const QList<QMdiSubWindow*> windows = windowsInUse(area, false);
    if (windows.isEmpty())
        return;
    QRect room = area->viewport()->rect();
    room.setBottom(room.bottom() - iconRowsHeight(area));
    const int n = int(windows.size());
    // Windows are stacked (or set side by side) while each keeps a usable size; beyond that
    // they continue in a further column (or row).
    constexpr int minHeight = 80, minWidth = 160;
    int lines = 1; // columns when stacking, rows when side by side
    if (oneAboveAnother) {
        const int fit = std::max(1, room.height() / minHeight);
        lines = (n + fit - 1) / fit;
    } else {
        const int fit = std::max(1, room.width() / minWidth);
        lines = (n + fit - 1) / fit;
    }
    const int perLine = (n + lines - 1) / lines;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        const int line = i / perLine;
        const int pos = i % perLine;
        // The last line may hold fewer windows: they share its length.
        const int inLine = std::min(perLine, n - line * perLine);
        QRect r;
        if (oneAboveAnother) {
            const int x0 = room.left() + room.width() * line / lines;
            const int x1 = room.left() + room.width() * (line + 1) / lines;
            const int y0 = room.top() + room.height() * pos / inLine;
            const int y1 = room.top() + room.height() * (pos + 1) / inLine;
            r = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        } else {
            const int y0 = room.top() + room.height() * line / lines;
            const int y1 = room.top() + room.height() * (line + 1) / lines;
            const int x0 = room.left() + room.width() * pos / inLine;
            const int x1 = room.left() + room.width() * (pos + 1) / inLine;
            r = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        }
        w->setGeometry(r);
    }
}

} // namespace

void cascadeWindows(QMdiArea* area) {
    for (QMdiSubWindow* w : windowsInUse(area, false))
        if (w->isMaximized())
            w->showNormal();
    area->cascadeSubWindows();
    arrangeIcons(area);
}

void tileOneAboveAnother(QMdiArea* area) {
    tileGrid(area, true);
}

void tileSideBySide(QMdiArea* area) {
    tileGrid(area, false);
}

void arrangeIcons(QMdiArea* area) {
    const QList<QMdiSubWindow*> icons = windowsInUse(area, true);
    if (icons.isEmpty())
        return;
    const QRect room = area->viewport()->rect();
    int x = room.left();
    int rowHeight = 0;
    for (QMdiSubWindow* w : icons)
        rowHeight = std::max(rowHeight, w->height());
    int y = room.bottom() + 1 - rowHeight;
    // In the order they were created, left to right from the bottom left corner, wrapping
    // upwards.
    QList<QMdiSubWindow*> ordered;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (icons.contains(w))
            ordered << w;
    for (QMdiSubWindow* w : ordered) {
        if (x > room.left() && x + w->width() > room.right() + 1) {
            x = room.left();
            y -= rowHeight;
        }
        w->move(x, y);
        x += w->width();
    }
}

void minimiseAll(QMdiArea* area) {
    // A maximised window hands its maximised state on to the next one activated as it is
    // minimised; bring them all back to normal first so that every one ends minimised.
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    for (QMdiSubWindow* w : windows)
        if (!w->isHidden() && w->isMaximized())
            w->showNormal();
    for (QMdiSubWindow* w : windows)
        if (!w->isHidden())
            w->showMinimized();
    arrangeIcons(area);
}

} // namespace kestrin
