// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/FontCommands.h"

#include "catalogue/CatalogueWindow.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrin;
using kestrin::test::FakeFrame;
using kestrin::test::FakePlatform;

namespace {

// Windows that measure the display font as the view does: one row is twice the font's size
// in pixels high, the window holds 300 pixels under its three header lines.
class MeasuringFrame : public FakeFrame {
public:
    // The frame is built before the Program that takes its address, so the fixture fills this in
    // afterwards. catalogueChanged needs it.
    Program* p = nullptr;
    void catalogueChanged(int form) override {
        FakeFrame::catalogueChanged(form);
        // One pixel counts as 15 units here. At 9 points a row is 2 * 9 * 15 = 270, and 300 * 15 =
        // 4500 units hold 16 whole rows; at 30 points a row is 900 and 5 fit.
        const int row = 2 * p->settings.ChildFont.size * 15;
        const int rows = catalogueVisibleRows(300 * 15 + 3 * row, 0, 3 * row, row);
        // Only a different count is reported, so a resize that leads to another change notice does
        // not go round without end.
        if (rows != p->forms[form].visibleRows)
            CatalogueResized(*p, form, rows, 0);
    }
};

class FontCommandsTest : public ::testing::Test {
protected:
    FontCommandsTest() {
        frame.p = &p;
        p.settings.setDefaults(QStringLiteral("/k/"), 9);
    }

    // Builds a loaded data window with n entries without reading a file. The slot is filled first
    // and the open count raised by hand, and only then is CatalogueLoaded told, so that it meets a
    // complete window.
    int addData(int n) {
        int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
        s.net = 1;
        for (int i = 1; i <= n; ++i)
            p.forms.appendEntry(f, QStringLiteral("entry %1").arg(i));
        ++p.forms.OpenDataCount;
        CatalogueLoaded(p, f);
        return f;
    }

    QString got(const char* key) {
        return platform.store.read(QStringLiteral("Kestrin"), QStringLiteral("Font"),
                                   QString::fromLatin1(key));
    }

    // The order matters: p is built from platform and frame, so both must be declared before it
    // and outlive it.
    FakePlatform platform;
    MeasuringFrame frame;
    Program p{platform, &frame};
};

TEST_F(FontCommandsTest, DisplayFontIsWrittenAtOnceAndLaidOutInEveryWindow) {
    const int a = addData(40);
    const int b = addData(3);
    p.CurrentForm = a;
    const FontSetting before = p.settings.ChildFont;
    // After name and size the flags are bold, italic, strikethrough and underline, then the
    // colour. Strikethrough alone is off, so two flags swapped with it would show in the keys
    // below.
    const FontSetting chosen{QStringLiteral("IPAMincho"), 15, true, true, false, true, 0x0000FF};
    platform.chooseFont(chosen);
    // Form numbers can be negative, down to -25, so the counters are indexed by form + 25.
    const int repaintsA = frame.repaints[a + 25];
    const int repaintsB = frame.repaints[b + 25];
    SetFontCommand(p);

    ASSERT_EQ(platform.fontRequests.size(), 1u);
    EXPECT_EQ(platform.fontRequests[0].font, before);
    EXPECT_EQ(platform.fontRequests[0].helpContext, 7);
    EXPECT_FALSE(platform.fontRequests[0].printerFonts);
    EXPECT_EQ(p.settings.ChildFont, chosen);
    EXPECT_EQ(got("ChildFontName"), QStringLiteral("IPAMincho"));
    EXPECT_EQ(got("ChildFontSize"), QStringLiteral("15"));
    EXPECT_EQ(got("ChildFontBold"), QStringLiteral("1"));
    EXPECT_EQ(got("ChildFontItalic"), QStringLiteral("1"));
    EXPECT_EQ(got("ChildFontStrikethru"), QStringLiteral("0"));
    EXPECT_EQ(got("ChildFontUnderline"), QStringLiteral("1"));
    EXPECT_EQ(got("ChildColor"), QStringLiteral("255"));
    // The display font must leave the printing font's keys alone.
    EXPECT_TRUE(got("PrintFontName").isEmpty());
    // Both windows must repaint, not just the current one, because the display font is shared.
    EXPECT_GT(frame.repaints[a + 25], repaintsA);
    EXPECT_GT(frame.repaints[b + 25], repaintsB);
    EXPECT_GT(frame.statusChanges, 0);
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(FontCommandsTest, LargerFontMovesTheCaretOntoTheLastRowThatFits) {
    const int f = addData(100);
    p.CurrentForm = f;
    ApplyDisplayFont(p); // the window as it opened: 9 points, 16 rows
    ASSERT_EQ(p.forms[f].visibleRows, 16);
    // Caret rows count from 0. With five rows left the last one is row 4, so the caret moves from
    // 12 to 4 and the status counter shows entry 5 of 100.
    p.forms[f].caretRow = 12;
    platform.chooseFont({QStringLiteral("IPAGothic"), 30, false, false, false, false, -1});
    SetFontCommand(p);
    EXPECT_EQ(p.forms[f].visibleRows, 5);
    EXPECT_EQ(p.forms[f].caretRow, 4);
    EXPECT_EQ(p.status.counters[0], QStringLiteral("    5/  100"));

    // Not one whole row fits: still a page of one row.
    platform.chooseFont({QStringLiteral("IPAGothic"), 512, false, false, false, false, -1});
    // At 512 points a row is 15360 units high, more than the 4500 available, and the count must
    // still not drop to 0.
    SetFontCommand(p);
    EXPECT_EQ(p.forms[f].visibleRows, 1);
    EXPECT_EQ(p.forms[f].caretRow, 0);
}

TEST_F(FontCommandsTest, PrintingFontHasItsOwnKeysAndLaysNothingOut) {
    const int f = addData(5);
    p.CurrentForm = f;
    const int repaints = frame.repaints[f + 25];
    const FontSetting chosen{QStringLiteral("ＭＳ 明朝"), 10, false, false, true, false, 0};
    platform.chooseFont(chosen);
    PrintFontCommand(p);
    ASSERT_EQ(platform.fontRequests.size(), 1u);
    EXPECT_EQ(platform.fontRequests[0].helpContext, 3);
    EXPECT_TRUE(platform.fontRequests[0].printerFonts);
    // The dialog was offered the font from before the choice, here the default.
    EXPECT_EQ(platform.fontRequests[0].font.name, QStringLiteral("System"));
    EXPECT_EQ(p.settings.PrintFont, chosen);
    EXPECT_EQ(got("PrintFontName"), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(got("PrintFontStrikethru"), QStringLiteral("1"));
    // A stored 0 means that no colour was chosen, so black needs another number: 16777216 is
    // 0x1000000, one more than the highest colour 0xFFFFFF.
    EXPECT_EQ(got("PrintColor"), QStringLiteral("16777216")) << "black, chosen";
    EXPECT_TRUE(got("ChildFontName").isEmpty());
    EXPECT_EQ(frame.repaints[f + 25], repaints);
}

TEST_F(FontCommandsTest, CancelOrFailureChangesNothing) {
    const FontSetting child = p.settings.ChildFont;
    const FontSetting print = p.settings.PrintFont;
    // Each queued answer serves one dialog, so the cancel goes to the printing font and the error
    // to the display font.
    platform.fontAnswers.push_back({DialogOutcome::Cancelled, {}, {}});
    PrintFontCommand(p);
    platform.fontAnswers.push_back(
        {DialogOutcome::Error, {}, QStringLiteral("フォントがありません。")});
    SetFontCommand(p);
    EXPECT_EQ(p.settings.ChildFont, child);
    EXPECT_EQ(p.settings.PrintFont, print);
    // The check is for the key itself, since a key written with empty text would read back the
    // same as a missing one.
    for (const char* key : {"PrintFontName", "PrintFontSize", "PrintColor", "ChildFontName"})
        EXPECT_FALSE(platform.store.contains(QStringLiteral("Kestrin"), QStringLiteral("Font"),
                                             QString::fromLatin1(key)))
            << key;
    // Exactly one message: the error is shown, the cancel stays silent.
    EXPECT_EQ(platform.messageTexts(), QStringList{QStringLiteral("フォントがありません。")});
    EXPECT_EQ(platform.shown[0].box.icon, Icon::None);
}

} // namespace
