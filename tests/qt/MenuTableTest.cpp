// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ToolbarButtons.h"
#include "qt/views/MainWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "WindowHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrin {
namespace {

using Kind = MenuEntry::Kind;

// Checks the menu table against itself, against the toolbar and against the menus of the window.
// The keys tie these together: a toolbar button names its command by key, and the window finds the
// action that belongs to a key. The later tests use the fixture's window, whose actions must
// mirror the table entry by entry.
TEST(MenuTable, EveryItemHasItsCommandAndEveryButtonRunsAnItemOfTheTable) {
    std::set<std::string> keys;
    for (const MenuEntry& e : MainWindow::menuTable()) {
        if (e.isSeparator())
            continue;
        // Stops on a null key, since building a string from it below would be undefined.
        ASSERT_NE(e.key, nullptr);
        EXPECT_NE(e.caption, nullptr) << e.key;
        EXPECT_NE(e.command, nullptr) << e.key;
        EXPECT_TRUE(keys.insert(e.key).second) << "twice in the table: " << e.key;
    }
    for (int b = 0; b < kToolbarButtons; ++b)
        EXPECT_TRUE(keys.count(toolbarButtonCommand(b))) << "button " << b;
}

using MenuBarFromTable = test::MainWindowFixture;

TEST_F(MenuBarFromTable, EachTopMenuHoldsItsEntriesInTableOrder) {
    for (int m = 0; m < kTopMenuCount; ++m) {
        const QList<QAction*> actions = window->topMenu(TopMenu(m))->actions();
        int at = 0;
        for (const MenuEntry& e : MainWindow::menuTable()) {
            if (e.menu != TopMenu(m))
                continue;
            // Guards the indexing that follows when a menu has fewer actions than the table.
            ASSERT_LT(at, actions.size()) << "menu " << m;
            QAction* a = actions[at++];
            EXPECT_EQ(a->isSeparator(), e.isSeparator()) << "menu " << m << " line " << at;
            if (e.isSeparator())
                continue;
            EXPECT_EQ(window->action(e.key), a) << e.key;
            EXPECT_EQ(a->objectName(), QString::fromLatin1(e.key));
            EXPECT_EQ(a->text(), QString::fromUtf16(e.caption)) << e.key;
            EXPECT_EQ(a->shortcut(), e.shortcut ? QKeySequence(e.shortcut) : QKeySequence())
                << e.key;
            EXPECT_EQ(a->isCheckable(), e.kind == Kind::Check) << e.key;
            // Recent-file entries start hidden; entries of other kinds are visible.
            EXPECT_EQ(a->isVisible(), e.kind != Kind::Recent) << e.key;
        }
        EXPECT_EQ(at, actions.size()) << "menu " << m << " has lines the table lacks";
    }
}

TEST_F(MenuBarFromTable, AKeyOutsideTheTableStopsTheProgramWithItsName) {
    // The threadsafe style runs the test program afresh for the death check instead of only
    // forking a process that may have Qt threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(window->runCommand("mnuNoSuchItem"), "mnuNoSuchItem");
    EXPECT_DEATH(window->setCommand("mnuNoSuchItem", [] {}), "mnuNoSuchItem");
}

} // namespace
} // namespace kestrin
