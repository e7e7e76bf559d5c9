// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/WindowArrange.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// Runs the window-arranging functions on a shown MDI area of 800 by 600 pixels and checks the
// state and geometry of its subwindows. The area owns the subwindows; the vector only keeps
// pointers to them in the order they were added, valid as long as the Area lives.
struct Area {
    QMdiArea area;
    std::vector<QMdiSubWindow*> windows;
    explicit Area(int n) {
        area.resize(800, 600);
        area.show();
        for (int i = 0; i < n; ++i) {
            windows.push_back(area.addSubWindow(new QLabel(QStringLiteral("w"))));
            windows.back()->show();
        }
    }
};

} // namespace

TEST(WindowArrange, MinimiseAllMinimisesMaximisedWindowsToo) {
    Area a(3);
    for (QMdiSubWindow* w : a.windows)
        w->showMaximized();
    kestrin::minimiseAll(&a.area);
    for (QMdiSubWindow* w : a.windows)
        EXPECT_TRUE(w->isMinimized());
}

TEST(WindowArrange, TilesDoNotOverlap) {
    // A new Area for each function, so the second does not start from the first one's tiling.
    for (auto tile : {&kestrin::tileOneAboveAnother, &kestrin::tileSideBySide}) {
        Area a(3);
        tile(&a.area);
        // Takes each pair once: 0-1, 0-2 and 1-2.
        for (size_t i = 0; i < a.windows.size(); ++i)
            for (size_t j = i + 1; j < a.windows.size(); ++j)
                EXPECT_FALSE(a.windows[i]->geometry().intersects(a.windows[j]->geometry()));
    }
}

TEST(WindowArrange, OneAboveAnotherStacksAndSideBySideLinesUp) {
    Area above(2);
    kestrin::tileOneAboveAnother(&above.area);
    // Equal x with different y makes a column; the second half expects the reverse.
    EXPECT_EQ(above.windows[0]->x(), above.windows[1]->x());
    EXPECT_NE(above.windows[0]->y(), above.windows[1]->y());
    Area side(2);
    kestrin::tileSideBySide(&side.area);
    EXPECT_EQ(side.windows[0]->y(), side.windows[1]->y());
    EXPECT_NE(side.windows[0]->x(), side.windows[1]->x());
}
