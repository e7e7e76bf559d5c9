// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/ToolbarDialog.h"

#include "prefs/SettingsIO.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Drives the toolbar settings dialog without a window: the tests load a layout, set the selection
// fields by hand, call the button handlers and check the two lists against the number array behind
// them. List1 holds what the toolbar shows, with 98 for a gap and 99 as the end marker; List2
// holds the buttons left out. Layouts go in as stored text and come out the same way after OK.
// load() comes before the handlers because it fills the lists, and the frame counts how often it
// is told of a new layout.
class LayoutFrame : public test::FakeFrame {
public:
    void toolbarLayoutChanged() override { ++layouts; }
    int layouts = 0;
};

class ToolbarDialogTest : public ::testing::Test {
protected:
    ToolbarDialogTest() {
        p.setFrame(&frame);
        LoadSettings(p); // the default layout
    }
    void setLayout(const QString& text) {
        fake.store.write(QStringLiteral("Kestrin"), QStringLiteral("Settei"),
                         QStringLiteral("ToolBar"), text);
        // Cleared so that the array seen after LoadSettings() comes from the stored text and not
        // from the default loaded by the constructor.
        p.settings.ToolbarLayout = {};
        LoadSettings(p);
    }
    // Empty as long as nothing has been written, which is how the cancel test sees that the store
    // was left alone.
    QString stored() {
        return fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("Settei"),
                               QStringLiteral("ToolBar"));
    }
    QString layoutText(const ToolbarDialog& d) {
        Program q{fake};
        q.settings.ToolbarLayout = d.layout;
        return ToolbarLayoutText(q);
    }
    // A dialog over a layout of sixty items: the buttons 0 to 38, then 21 gaps.
    void fillSixty(ToolbarDialog& d) {
        QStringList pieces;
        for (int k = 0; k < 39; ++k)
            pieces << QString::number(k);
        for (int k = 0; k < 21; ++k)
            pieces << QStringLiteral("98");
        // 39 buttons and 21 gaps make exactly 60 items, so the marker lands at index 60 and no
        // button is left over for List2.
        pieces << QStringLiteral("99");
        setLayout(pieces.join(u','));
        d.load();
    }

    test::TempDir dir;
    test::FakePlatform fake;
    LayoutFrame frame;
    // Declared after fake and frame, so it is built after both and destroyed before them.
    Program p{fake};
};

TEST_F(ToolbarDialogTest, DefaultLayoutFillsBothLists) {
    ToolbarDialog d(p);
    d.load();
    ASSERT_EQ(d.list1.size(), 30);
    EXPECT_EQ(d.list1.count(ToolbarDialog::separatorText()), 7);
    EXPECT_EQ(d.list1[0], QStringLiteral("終了"));
    EXPECT_EQ(d.list1[1], QStringLiteral("  ----------  "));
    EXPECT_EQ(d.list1[11], QStringLiteral("&1 (ﾅｼ)"));
    // The 30 entries of List1 are 7 gaps and 23 buttons, which leaves 39 - 23 = 16 buttons for
    // List2.
    ASSERT_EQ(d.list2.size(), 16);
    EXPECT_EQ(d.list2[0], QStringLiteral("プリンタの設定"));
    EXPECT_EQ(d.list2.back(), QStringLiteral("すべてアイコン化"));
    EXPECT_FALSE(d.okEnabled);
}

TEST_F(ToolbarDialogTest, HidingAndShowingMoveEntriesAndNames) {
    ToolbarDialog d(p);
    d.load();
    d.list1Selected = 1; // a separator: hidden without a name in List2
    d.onHide();
    EXPECT_EQ(d.list2.size(), 16);
    // The index stays and the entries below move up, so button 0 is now at 1; the cell freed at
    // index 60 is filled with 0.
    EXPECT_EQ(d.list1Selected, 1);
    EXPECT_EQ(d.layout[1], 0);
    EXPECT_EQ(d.layout[60], 0);
    EXPECT_TRUE(d.okEnabled);

    // "開く" (now item 1) goes before List2's selected item.
    d.list2Selected = 1;
    d.onHide();
    EXPECT_EQ(d.list2[1], QStringLiteral("開く"));
    EXPECT_EQ(d.list2Selected, 2);

    // Shown again with nothing selected in List1: appended, the end marker behind it.
    d.list1Selected = -1;
    d.list2Selected = 1;
    d.onShow();
    EXPECT_EQ(d.list1.back(), QStringLiteral("開く"));
    const int c = int(d.list1.size());
    // Two removals left 28 entries and c is now 29: button 0 takes index 28, where the marker
    // stood, and 99 moves to 29.
    EXPECT_EQ(d.layout[size_t(c - 1)], 0);
    EXPECT_EQ(d.layout[size_t(c)], 99);
    EXPECT_EQ(d.list2Selected, 1) << "the item now at the same place";

    // Shown before the selected item.
    d.list1Selected = 0;
    d.list2Selected = 0;
    d.onShow();
    EXPECT_EQ(d.list1[0], QStringLiteral("プリンタの設定"));
    EXPECT_EQ(d.layout[0], 7);
    EXPECT_EQ(d.layout[1], 14);
}

TEST_F(ToolbarDialogTest, SeparatorUpAndDownKeepTheirLimits) {
    ToolbarDialog d(p);
    d.load();
    d.list1Selected = 0;
    d.onUp(); // already at the top
    EXPECT_FALSE(d.okEnabled);
    d.list1Selected = 29;
    d.onDown(); // already the last
    EXPECT_FALSE(d.okEnabled);
    // The gap goes in before selected item 29, pushing button 38 to index 30 and the marker to 31.
    d.onSeparator();
    EXPECT_EQ(d.list1[29], ToolbarDialog::separatorText());
    EXPECT_EQ(d.layout[29], 98);
    EXPECT_EQ(d.layout[30], 38);
    EXPECT_EQ(d.layout[31], 99);
    d.list1Selected = 30;
    d.onUp();
    EXPECT_EQ(d.list1Selected, 29);
    EXPECT_EQ(d.layout[29], 38);
    EXPECT_EQ(d.layout[30], 98);
    d.onDown();
    EXPECT_EQ(d.list1Selected, 30);
    EXPECT_EQ(d.layout[30], 38);
}

TEST_F(ToolbarDialogTest, SixtyItemsTakeNoMoreAndTheLastCannotBeHidden) {
    ToolbarDialog d(p);
    fillSixty(d);
    ASSERT_EQ(d.list1.size(), 60);
    ASSERT_TRUE(d.list2.isEmpty());
    d.list1Selected = 5;
    d.onSeparator();
    EXPECT_EQ(d.list1.size(), 60);
    d.list1Selected = 59;
    // With sixty items, index 59 can be neither hidden nor moved down. Refused actions do not
    // count as edits, so OK stays disabled.
    d.onHide();
    d.onDown();
    EXPECT_EQ(d.list1.size(), 60);
    EXPECT_FALSE(d.okEnabled);
    d.onUp(); // moved up first, it can go
    d.onHide();
    EXPECT_EQ(d.list1.size(), 59);
    EXPECT_EQ(d.layout[59], 99);
    d.list2Selected = -1;
    d.onShow(); // nothing chosen in List2
    EXPECT_EQ(d.list1.size(), 59);
}

TEST_F(ToolbarDialogTest, HidingEverythingStoresTheEndMarkerAndSixtyZeros) {
    ToolbarDialog d(p);
    d.load();
    while (!d.list1.isEmpty()) {
        d.list1Selected = 0;
        d.onHide();
    }
    EXPECT_EQ(d.list2.size(), 39);
    d.onOk();
    // With the marker at index 0 all 61 cells are written, zeros included, while a layout that
    // still has items is stored only up to its 99.
    EXPECT_EQ(stored(), QStringLiteral("99") + QStringLiteral(",0").repeated(60));
    EXPECT_EQ(frame.layouts, 1);
    EXPECT_EQ(p.settings.ToolbarLayout[0], 99);
}

TEST_F(ToolbarDialogTest, OkStoresTheEditedLayoutAndCancelNothing) {
    ToolbarDialog cancelled(p);
    cancelled.load();
    cancelled.list1Selected = 0;
    cancelled.onHide();
    cancelled.onCancel();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(p.settings.ToolbarLayout[0], 14);

    ToolbarDialog d(p);
    d.load();
    d.onOk(); // nothing edited: OK is disabled
    EXPECT_FALSE(d.ended());
    d.list1Selected = 2;
    d.onUp();
    d.onOk();
    EXPECT_TRUE(d.accepted());
    // Moving item 2 up swaps button 0 with the gap above it: 14,98,0 becomes 14,0,98.
    EXPECT_EQ(stored(), QStringLiteral("14,0,98,1,2,3,4,5,98,6,98,9,10,11,12,13,98,15,98,16,17,"
                                       "18,19,20,21,98,28,29,98,38,99"));
    EXPECT_EQ(frame.layouts, 1);
}

TEST_F(ToolbarDialogTest, BadStoredLayoutsOpenAsTheToolbarShowsThem) {
    struct Case {
        const char* stored;
        QStringList list1;
    };
    const Case cases[] = {
        {"14,77,-3,0,99", {"終了", "開く"}},  // unknown numbers are dropped
        {"5,0,5,99", {"開く", "すべて保存"}}, // a button listed twice: its last place
        {"99", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setLayout(QString::fromLatin1(c.stored));
        ToolbarDialog d(p);
        d.load();
        EXPECT_EQ(d.list1, c.list1);
        // Subtracting the size of List1 works only because these layouts hold no gaps; a gap would
        // count as an item without taking a button from List2.
        EXPECT_EQ(d.list2.size(), 39 - c.list1.size());
    }

    // Sixty-one buttons and gaps without an end marker: sixty items, then the marker.
    setLayout(QStringLiteral("98,").repeated(60) + QStringLiteral("0"));
    ToolbarDialog d(p);
    d.load();
    EXPECT_EQ(d.list1.size(), 60);
    EXPECT_EQ(d.layout[60], 99);
    // The first item is hidden because the last of sixty cannot be. Of the 60 gaps 59 remain, and
    // button 0, cut off on loading, does not come back.
    d.list1Selected = 0;
    d.onHide();
    d.onOk();
    EXPECT_EQ(stored(), QStringLiteral("98,").repeated(58) + QStringLiteral("98,99"));
}

} // namespace
} // namespace kestrin
