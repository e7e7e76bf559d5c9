// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MenuEnabling.h"

#include "frame/StatusBar.h"
#include "frame/Toolbar.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrin {
namespace {

// Checks how the numbers of open data and result windows decide which toolbar buttons and menu
// items are enabled, and when the status bar counters are cleared. The fixture sets the two counts
// directly and calls UpdateMenuState, after which the tests query single buttons and items. The
// remaining tests cover the hint texts that menus and status bar items put into the status bar.
struct MenuStateFixture : ::testing::Test {
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake, &frame};

    void open(int data, int results) {
        p.forms.OpenDataCount = data;
        p.forms.OpenResultCount = results;
        UpdateMenuState(p);
    }
    // Collects the whole set, so a comparison fails for a button that is wrongly on as well as for
    // one that is wrongly off.
    std::set<int> enabledButtons() const {
        std::set<int> on;
        for (int k = 0; k < kToolbarButtons; ++k)
            if (ButtonEnabled(p, k))
                on.insert(k);
        return on;
    }
};

// The three sets do not overlap. Numbers 9 to 13 are in none of them: they are the buttons for
// recent files, which stay off here because no file has been opened.
const std::set<int> kAlways = {0, 7, 8, 14, 22, 23, 24, 25, 26, 28, 31, 32, 38};
const std::set<int> kWindow = {1, 2, 3, 4, 5, 6, 27, 33, 34, 35, 36, 37};
const std::set<int> kData = {15, 16, 17, 18, 19, 20, 21, 29, 30};

std::set<int> unite(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST_F(MenuStateFixture, ButtonGroupsFollowTheOpenWindows) {
    open(0, 0);
    EXPECT_EQ(enabledButtons(), kAlways);
    // Result windows alone switch on the window group but not the data group, which needs at least
    // one data window.
    open(0, 2); // only search results
    EXPECT_EQ(enabledButtons(), unite(kAlways, kWindow));
    open(3, 0);
    EXPECT_EQ(enabledButtons(), unite(unite(kAlways, kWindow), kData));
    EXPECT_GE(frame.menuChanges, 3);
}

// The menu item and the button for the same command follow different rules: Copy needs any open
// window, button 15 needs a data window.
TEST_F(MenuStateFixture, CopyItemIsEnabledWithOnlyResultsButItsButtonIsNot) {
    open(0, 1);
    EXPECT_TRUE(MenuItemEnabled(p, "mnuEditCopy"));
    EXPECT_FALSE(ButtonEnabled(p, 15));
    EXPECT_FALSE(MenuItemEnabled(p, "mnuSearchID"));
    EXPECT_FALSE(MenuItemEnabled(p, "mnuOptMark"));
    EXPECT_TRUE(MenuItemEnabled(p, "mnuWinIcon"));
    EXPECT_TRUE(MenuItemEnabled(p, "mnuSetLib"));

    open(0, 0);
    for (const char* item : {"mnuFileClose", "mnuFileSaveAll", "mnuEditCopy", "mnuPrint",
                             "mnuWinCas", "mnuSearchFile", "mnuOptMacro"})
        EXPECT_FALSE(MenuItemEnabled(p, item)) << item;
    for (const char* item : {"mnuFileOpen", "mnuExit", "mnuOptLog", "mnuOptYui", "mnuSetNet",
                             "mnuHelpTop", "mnuPrintSet"})
        EXPECT_TRUE(MenuItemEnabled(p, item)) << item;
}

TEST_F(MenuStateFixture, CountersGoBackToZeroWhenNoWindowIsOpen) {
    p.status.counters[0] = counterText(3, 10);
    p.status.counters[1] = unknownCounterText(4);
    p.status.counters[2] = counterText(1, 2);
    // One result window is enough to keep the counters as they are. They are cleared only when
    // both counts are zero.
    open(0, 1);
    EXPECT_EQ(p.status.counters[1], QStringLiteral("    ?/    4"));
    open(0, 0);
    for (const QString& c : p.status.counters)
        EXPECT_EQ(c, QStringLiteral("    0/    0"));
}

TEST_F(MenuStateFixture, TopMenuHints) {
    ShowMenuHint(p, 2);
    EXPECT_EQ(p.status.hint, QStringLiteral("ツールバーの表示有無"));
    // All but the Settings menu use the hint of their first command's button.
    EXPECT_EQ(topMenuHint(0), toolbarButtonHint(0));
    EXPECT_EQ(topMenuHint(1), toolbarButtonHint(15));
    EXPECT_EQ(topMenuHint(3), toolbarButtonHint(28));
    EXPECT_EQ(topMenuHint(4), toolbarButtonHint(33));
    EXPECT_EQ(topMenuHint(5), toolbarButtonHint(38));
}

TEST(StatusBarHover, HintsOverTheStatusBarItems) {
    test::FakePlatform fake;
    Program p(fake);
    // Set beforehand so that the next check can see the hover take the tip away.
    p.status.tipVisible = true;
    HoverCounter(p, 1);
    EXPECT_FALSE(p.status.tipVisible);
    EXPECT_EQ(p.status.hint, QStringLiteral("既在ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示"));
    HoverCounter(p, 0);
    EXPECT_EQ(p.status.hint, QStringLiteral("「ｷｬﾚｯﾄの位置/このﾌｫｰﾑの全ﾃﾞｰﾀ数」を表示"));
    HoverCounter(p, 2);
    EXPECT_EQ(p.status.hint, QStringLiteral("新規ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示"));
    HoverHintLabel(p);
    EXPECT_EQ(p.status.hint, QStringLiteral("ここに説明が表示されます。"));
    HoverInsertIndicator(p);
    // The hint names the mode that a click would switch to, not the present one, so it has to
    // change after ToggleInsertMode.
    EXPECT_EQ(p.status.hint, QStringLiteral("ここをｸｲｯｸするか「INS」を押すと 上書 に変わります。"));
    ToggleInsertMode(p);
    EXPECT_EQ(p.status.insertModeText(), QStringLiteral("上書"));
    HoverInsertIndicator(p);
    EXPECT_EQ(p.status.hint, QStringLiteral("ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。"));
}

} // namespace
} // namespace kestrin
