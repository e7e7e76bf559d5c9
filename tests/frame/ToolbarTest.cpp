// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Toolbar.h"

#include "frame/MenuEnabling.h"
#include "frame/RecentFiles.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

// Exercises the toolbar without a window: the button table, the walk that turns a layout into
// button positions, and the mouse rules that decide when a command runs. layoutOf builds layouts
// by hand, while ToolbarFixture supplies a program on a fake platform and frame with the menus
// enabled and one data file counted as open. A test that changes those conditions calls
// UpdateMenuState before it uses the toolbar again. What a hover shows is read back from p.status,
// which the toolbar writes to, and all positions are in twips.
ToolbarLayoutEntries layoutOf(std::vector<int16_t> entries) {
    // Entries not given stay 0, which is button 0 and not an end marker, so a short list has to
    // carry its own 99.
    ToolbarLayoutEntries l{};
    for (size_t i = 0; i < entries.size() && i < l.size(); ++i)
        l[i] = entries[i];
    return l;
}

TEST(ToolbarTable, NamesHintsAndCommandsOfSampleButtons) {
    EXPECT_EQ(toolbarButtonName(0), QStringLiteral("開く"));
    EXPECT_EQ(toolbarButtonHint(7),
              QStringLiteral("プリンタを設定します(Windowsの他のｱﾌﾟﾘｹｰｼｮﾝにも影響します)。"));
    EXPECT_EQ(toolbarButtonName(29), QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ作成"));
    EXPECT_EQ(toolbarButtonName(31), QStringLiteral("データ変更(ゆいNETの999)"));
    EXPECT_EQ(toolbarButtonHint(36), QStringLiteral("アイコンを奇麗に整列させます。"));
    EXPECT_EQ(toolbarButtonName(38), QStringLiteral("ヘルプ"));
    EXPECT_STREQ(toolbarButtonCommand(19), "mnuSearchAbout");
    EXPECT_STREQ(toolbarButtonCommand(13), "mnuFileOpen5");
    // Buttons 9 to 13 stand for the recent files 1 to 5; while the table has no path for them
    // their texts hold a placeholder after the number.
    EXPECT_EQ(toolbarButtonName(9), QStringLiteral("&1 (ﾅｼ)"));
    EXPECT_EQ(toolbarButtonHint(13), QStringLiteral("「&5 (ﾅｼ)」を開きます。"));
    for (int k = 0; k < kToolbarButtons; ++k) {
        EXPECT_FALSE(toolbarButtonName(k).isEmpty()) << k;
        EXPECT_FALSE(toolbarButtonHint(k).isEmpty()) << k;
    }
    // A single "&" marks the access key and disappears; a doubled one stands for a literal "&" and
    // becomes one.
    EXPECT_EQ(withoutMnemonic(QStringLiteral("&1 a&&b.dat")), QStringLiteral("1 a&b.dat"));
}

// A button takes 375 twips of width and a gap 30, starting from 120; the face lies 30 inside its
// frame in both directions.
TEST(ToolbarLayoutWalk, DefaultLayoutPlacesButtonsWithGaps) {
    test::FakePlatform fake;
    Program p(fake);
    auto places = LayOutToolbar(p.settings.ToolbarLayout);
    // 14, gap, 0, 1, ...: button 14 first at 120, then a gap of 30.
    EXPECT_EQ(places[14].frameLeft, 120);
    EXPECT_EQ(places[14].frameTop, 45);
    EXPECT_EQ(places[14].faceLeft, 150);
    EXPECT_EQ(places[14].faceTop, 75);
    EXPECT_EQ(places[0].frameLeft, 120 + 375 + 30);
    EXPECT_EQ(places[5].frameLeft, 120 + 375 + 30 + 5 * 375);
    EXPECT_EQ(places[6].frameLeft, places[5].frameLeft + 375 + 30);
    // Button 38 is the last of the 23 shown, so 22 buttons and 7 gaps precede it: 120 + 8250 + 210
    // = 8580.
    EXPECT_EQ(places[38].frameLeft, 120 + 23 * 375 - 375 + 7 * 30);
    int shown = 0;
    for (const ButtonPlace& b : places)
        shown += b.shown();
    EXPECT_EQ(shown, 23);
    EXPECT_FALSE(places[7].shown());
    // A button the layout doesn't name still has a place, but parked at the hidden top position.
    EXPECT_EQ(places[7].frameTop, kButtonHiddenTop);
}

TEST(ToolbarLayoutWalk, EndMarkerDuplicatesAndStrayValues) {
    // With 99 as the first entry the walk ends before it places anything, although buttons 0 and 1
    // follow.
    auto empty = LayOutToolbar(layoutOf({99, 0, 1}));
    for (const ButtonPlace& b : empty)
        EXPECT_FALSE(b.shown());

    // Button 5 listed twice ends at its second place and leaves a hole at its first.
    auto twice = LayOutToolbar(layoutOf({5, 1, 5, 99}));
    // Button 1 stays at 495: the first 5 used up its width even though that button moves on to
    // 870.
    EXPECT_EQ(twice[1].frameLeft, 120 + 375);
    EXPECT_EQ(twice[5].frameLeft, 120 + 2 * 375);

    // Values other than buttons, 98 and 99 are skipped; the walk stops at the first 99.
    auto stray = LayOutToolbar(layoutOf({40, -3, 97, 2, 99, 3}));
    // The skipped values take no width either, so button 2 starts at the left margin.
    EXPECT_EQ(stray[2].frameLeft, 120);
    EXPECT_FALSE(stray[3].shown());

    // No end marker: all 61 entries are walked.
    ToolbarLayoutEntries full{};
    full.fill(98);
    full[60] = 4;
    // Sixty gaps of 30 come before the last entry, which gives 120 + 1800 = 1920.
    EXPECT_EQ(LayOutToolbar(full)[4].frameLeft, 120 + 60 * 30);
}

// Members are built in the order of declaration: the program needs the fakes, and the toolbar
// needs the program.
struct ToolbarFixture : ::testing::Test {
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake, &frame};
    Toolbar bar{p};

    void SetUp() override {
        p.menu.topMenusEnabled = true;
        p.forms.OpenDataCount = 1;
        // Has to follow the two settings above, since the menu state is derived from them.
        UpdateMenuState(p);
        // Wide enough for a tip beside any button of the default layout, so that tips flip only in
        // the test that narrows it.
        bar.setInnerWidth(20000);
        // A fixed 180 twips per character makes tip widths independent of the fonts installed.
        bar.setTipMeasure([](const QString& t) { return int(t.size()) * 180; });
    }
};

// One step of a mouse sequence on a button, and what the toolbar then shows.
struct Step {
    enum Kind { Press, Hover, Release } kind;
    int button;
    MouseButton mouse;
    // Relative to the button's frame: 0 to 375 counts as inside, while -1 and 376 are outside.
    int x, y;
    bool runs; // release only: the command runs
    bool sunken;
    bool pressedFlag;
};

struct Case {
    const char* name;
    bool menusEnabled;
    bool dataOpen; // button 16 (ID search) needs an open data file
    std::vector<Step> steps;
};

// A command runs only when the left button goes down and up on the same enabled button without
// leaving it in between. Dragging off cancels the press for good: coming back doesn't sink the
// button again, and letting go there runs nothing. A hover outside cancels only while the left
// button is held, so one reported with the right button leaves the press alone.
TEST_F(ToolbarFixture, PressHoverReleaseRules) {
    using M = MouseButton;
    const std::vector<Case> cases = {
        {"click runs",
         true,
         true,
         {{Step::Press, 16, M::Left, 100, 100, false, true, true},
          {Step::Release, 16, M::Left, 100, 100, true, false, false}}},
        {"release on the frame's edge runs",
         true,
         true,
         {{Step::Press, 16, M::Left, 0, 0, false, true, true},
          {Step::Release, 16, M::Left, 375, 375, true, false, false}}},
        {"release outside runs nothing",
         true,
         true,
         {{Step::Press, 16, M::Left, 100, 100, false, true, true},
          {Step::Release, 16, M::Left, 376, 100, false, false, false}}},
        {"drag off releases without running",
         true,
         true,
         {{Step::Press, 16, M::Left, 100, 100, false, true, true},
          {Step::Hover, 16, M::Left, 200, -1, false, false, false},
          {Step::Hover, 16, M::Left, 100, 100, false, false, false},
          {Step::Release, 16, M::Left, 100, 100, false, false, false}}},
        {"right button does nothing",
         true,
         true,
         {{Step::Press, 16, M::Right, 100, 100, false, false, false},
          {Step::Release, 16, M::Right, 100, 100, false, false, false}}},
        {"greyed button does nothing",
         true,
         false,
         {{Step::Press, 16, M::Left, 100, 100, false, false, false},
          {Step::Release, 16, M::Left, 100, 100, false, false, false}}},
        {"menus disabled do nothing",
         false,
         true,
         {{Step::Press, 16, M::Left, 100, 100, false, false, false},
          {Step::Release, 16, M::Left, 100, 100, false, false, false}}},
        {"moving outside with no button held changes nothing",
         true,
         true,
         {{Step::Hover, 16, M::None, 400, 100, false, false, false},
          {Step::Press, 16, M::Left, 100, 100, false, true, true},
          {Step::Hover, 16, M::Right, 400, 100, false, true, true},
          {Step::Release, 16, M::Left, 10, 10, true, false, false}}},
        {"release without a press runs nothing",
         true,
         true,
         {{Step::Release, 16, M::Left, 100, 100, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.menu.topMenusEnabled = c.menusEnabled;
        p.forms.OpenDataCount = c.dataOpen ? 1 : 0;
        UpdateMenuState(p);
        // A new toolbar for each case, so that no press is carried over from the case before.
        Toolbar t(p);
        for (const Step& s : c.steps) {
            bool ran = false;
            switch (s.kind) {
            case Step::Press:
                t.press(s.button, s.mouse);
                break;
            case Step::Hover:
                t.hover(s.button, s.mouse, s.x, s.y);
                break;
            case Step::Release:
                ran = t.release(s.button, s.mouse, s.x, s.y);
                break;
            }
            const ButtonPlace& b = t.place(s.button);
            // Stays false for a press or a hover, because only a release can run a command.
            EXPECT_EQ(ran, s.runs);
            EXPECT_EQ(b.sunken, s.sunken);
            // Sinking shifts the face 15 twips right and down, from 30 to 45, while the frame
            // stays put.
            EXPECT_EQ(b.faceLeft - b.frameLeft, s.sunken ? 45 : 30);
            EXPECT_EQ(b.faceTop - b.frameTop, s.sunken ? 45 : 30);
            EXPECT_EQ(t.pressedFlag(), s.pressedFlag);
        }
    }
}

TEST_F(ToolbarFixture, HoverShowsTipAndHintAndReleaseClearsThem) {
    const ButtonPlace& b = bar.place(0);
    bar.hover(0, MouseButton::None, 10, 10);
    EXPECT_EQ(p.status.hint, QStringLiteral("データファイルを開きます。"));
    EXPECT_TRUE(p.status.tipVisible);
    EXPECT_EQ(p.status.tipText, QStringLiteral("開く"));
    EXPECT_EQ(p.status.tipLeftTwips, b.frameLeft + 375 + 30);

    // Counts the status updates the frame has received, to show that a repeated hint causes none.
    const int changes = frame.statusChanges;
    bar.hover(0, MouseButton::None, 20, 20); // the same hint: nothing to redo
    EXPECT_EQ(frame.statusChanges, changes);

    bar.press(0, MouseButton::Left);
    EXPECT_TRUE(bar.release(0, MouseButton::Left, 20, 20));
    EXPECT_TRUE(p.status.hint.isEmpty());
    EXPECT_FALSE(p.status.tipVisible);

    // While the menus are disabled a hover clears the hint instead.
    bar.hover(0, MouseButton::None, 10, 10);
    // The hover just before has set a hint and a tip, so there is something for the next one to
    // clear.
    p.menu.topMenusEnabled = false;
    bar.hover(1, MouseButton::None, 10, 10);
    EXPECT_TRUE(p.status.hint.isEmpty());
    EXPECT_FALSE(p.status.tipVisible);
}

TEST_F(ToolbarFixture, GreyedButtonStillShowsItsHint) {
    // Without an open data file button 16 is greyed; that blocks its command but not its texts.
    p.forms.OpenDataCount = 0;
    UpdateMenuState(p);
    bar.hover(16, MouseButton::None, 10, 10);
    EXPECT_EQ(p.status.hint, QStringLiteral("登録者ＩＤで検索します。"));
    EXPECT_EQ(p.status.tipText, QStringLiteral("ＩＤ検索"));
}

TEST_F(ToolbarFixture, HiddenButtonNamesShowOnlyTheHint) {
    // Setting BotanVis suppresses the tip and leaves the status hint as it was.
    p.settings.options.BotanVis = true;
    bar.hover(38, MouseButton::None, 10, 10);
    EXPECT_FALSE(p.status.tipVisible);
    EXPECT_EQ(p.status.hint, QStringLiteral("オンラインヘルプを表示します。"));
}

TEST_F(ToolbarFixture, TipFlipsLeftNearTheRightEdgeUnlessItWouldPassTheLeftEdge) {
    // Three characters at 180 twips make 540.
    const int tipWidth = 3 * 180; // "ヘルプ"
    const int left = bar.place(38).frameLeft;
    struct {
        int innerWidth;
        int expectedLeft;
    } cases[] = {
        {left + 375 + 30 + tipWidth + 60, left + 375 + 30},      // fits exactly
        {left + 375 + 30 + tipWidth + 59, left - tipWidth - 30}, // one twip short: flips
    };
    // With the button at 8580, the tip needs 8985 + 540 + 60 = 9585. At 9585 it stays on the right
    // at 8985; at 9584 it moves to 8580 - 540 - 30 = 8010.
    for (auto c : cases) {
        bar.setInnerWidth(c.innerWidth);
        // A hover that finds its own hint already shown does nothing, so without this the tip
        // would keep its earlier position.
        p.status.hint.clear();
        bar.hover(38, MouseButton::None, 10, 10);
        EXPECT_EQ(p.status.tipLeftTwips, c.expectedLeft) << c.innerWidth;
    }

    // The leftmost button cannot flip: the tip would start left of the toolbar.
    p.settings.ToolbarLayout = layoutOf({38, 99});
    // The toolbar keeps the places it worked out before, so a changed layout setting needs a new
    // walk.
    bar.layOut();
    bar.setInnerWidth(600);
    p.status.hint.clear();
    bar.hover(38, MouseButton::None, 10, 10);
    // The right side would need 525 + 540 + 60 = 1125 of the 600 available, but flipping would
    // give 120 - 540 - 30 = -450, so the tip stays at 525.
    EXPECT_EQ(p.status.tipLeftTwips, 120 + 375 + 30);
}

TEST_F(ToolbarFixture, RecentButtonsFollowTheirEntries) {
    EXPECT_FALSE(ButtonEnabled(p, 9));
    AddRecentFile(p, QStringLiteral("/data/a.dat"));
    // One added file enables the first recent button at once, with no call to UpdateMenuState
    // here; the second stays grey.
    EXPECT_TRUE(ButtonEnabled(p, 9));
    EXPECT_FALSE(ButtonEnabled(p, 10));
    bar.hover(9, MouseButton::None, 10, 10);
    // The tip is plain text without the access key mark, whereas the hint below keeps its "&".
    EXPECT_EQ(p.status.tipText, QStringLiteral("1 /data/a.dat"));
    EXPECT_EQ(p.status.hint, QStringLiteral("「&1 /data/a.dat」を開きます。"));
    bar.press(9, MouseButton::Left);
    EXPECT_TRUE(bar.release(9, MouseButton::Left, 5, 5));
}

// An "&" in a recent file's path is shown as it is in the tip and in the status hint (the
// status bar shows the hint as a label shows a caption); only the "&" before the number is
// the access key, in the menu too. Each path is added in turn and so becomes the first.
TEST_F(ToolbarFixture, AnAmpersandInARecentPathIsShownAsItIs) {
    const struct {
        const char16_t* path;
        const char16_t* menu; // the menu item's caption
    } cases[] = {
        {u"/data/r&d.dat", u"&1 /data/r&&d.dat"},
        {u"/data/a&&b.dat", u"&1 /data/a&&&&b.dat"},
        {u"/data/&lead.dat", u"&1 /data/&&lead.dat"},
        {u"/data/end&", u"&1 /data/end&&"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        SCOPED_TRACE(path.toStdString());
        AddRecentFile(p, path);
        bar.hover(9, MouseButton::None, 10, 10);
        EXPECT_EQ(p.status.tipText, QStringLiteral("1 ") + path);
        // The hint holds the caption form with doubled "&", so it is compared after the same
        // reduction a label makes when it draws it.
        EXPECT_EQ(withoutMnemonic(p.status.hint),
                  QStringLiteral("「1 ") + path + QStringLiteral("」を開きます。"));
        EXPECT_EQ(p.menu.recentCaptions[0], QString::fromUtf16(c.menu));
        EXPECT_TRUE(ButtonEnabled(p, 9));
    }
}

} // namespace
} // namespace kestrin
