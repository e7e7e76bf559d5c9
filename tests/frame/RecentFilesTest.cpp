// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/RecentFiles.h"

#include "frame/MenuEnabling.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

// Tests the list of recently opened files: the order that AddRecentFile keeps, the text shown for
// an entry, and the menu captions and toolbar buttons rebuilt from it. Entries are stored as full
// paths and shortened only for display, against the program folder that SetUp fixes for each test.
// An added file reaches the menu state without a separate rebuild.
struct RecentFixture : ::testing::Test {
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake, &frame};

    void SetUp() override { p.programFolder = QStringLiteral("/home/u/.local/share/kestrin/"); }
    // Leaves out the empty places, so a short list can be compared without padding the expected
    // side.
    std::vector<QString> recent() const {
        std::vector<QString> r;
        for (const QString& s : p.settings.recent)
            if (!s.isEmpty())
                r.push_back(s);
        return r;
    }
};

TEST_F(RecentFixture, OrderRules) {
    // The list holds five entries, newest first. After a to e it reads e d c b a. Opening c again
    // moves it to the front and closes the gap, giving c e d b a, while a sixth file f pushes out
    // a.
    struct {
        std::vector<const char*> opened;
        std::vector<const char*> expected;
    } cases[] = {
        {{"a", "b", "a"}, {"a", "b"}},
        {{"a", "a"}, {"a"}},
        {{"a", "b", "c", "d", "e", "f"}, {"f", "e", "d", "c", "b"}},
        {{"a", "b", "c", "d", "e", "c"}, {"c", "e", "d", "b", "a"}},
        // From the fourth place, the last one compared: the fifth stays where it is.
        {{"a", "b", "c", "d", "e", "b"}, {"b", "e", "d", "c", "a"}},
        // The fifth entry is not among those compared, but it is pushed out as the text
        // comes to the front, so it never stands twice.
        {{"a", "b", "c", "d", "e", "a"}, {"a", "e", "d", "c", "b"}},
        // Paths keep their case: these are two files.
        {{"/d/A.DAT", "/d/a.dat"}, {"/d/a.dat", "/d/A.DAT"}},
    };
    for (const auto& c : cases) {
        // The cases share one Program, so the list has to be emptied before each of them.
        p.settings.recent = {};
        for (const char* f : c.opened)
            AddRecentFile(p, QString::fromUtf8(f));
        std::vector<QString> expected;
        for (const char* f : c.expected)
            expected.push_back(QString::fromUtf8(f));
        EXPECT_EQ(recent(), expected) << c.opened.size() << " opened";
    }
}

TEST_F(RecentFixture, DisplayText) {
    // An entry for several files keeps the dialog's form, the folder and then the names with NUL
    // characters between them. It is shown with each name in quotes, and the folder in front
    // unless that is the program folder.
    const QChar nul(0);
    struct {
        QString entry;
        QString shown;
    } cases[] = {
        {QStringLiteral("/data/nif/a.dat"), QStringLiteral("/data/nif/a.dat")},
        {QStringLiteral("/d") + nul + QStringLiteral("a.dat") + nul + QStringLiteral("b.dat"),
         QStringLiteral("/d \"a.dat\" \"b.dat\"")},
        {QStringLiteral("/home/u/.local/share/kestrin/kq970315.dat"),
         QStringLiteral("kq970315.dat")},
        {QStringLiteral("/home/u/.local/share/kestrin") + nul + QStringLiteral("a.dat") + nul +
             QStringLiteral("b.dat"),
         QStringLiteral("\"a.dat\" \"b.dat\"")},
        // Only the whole folder is dropped, never a folder that merely begins alike.
        {QStringLiteral("/home/u/.local/share/kestrin2/a.dat"),
         QStringLiteral("/home/u/.local/share/kestrin2/a.dat")},
        {QStringLiteral("/data/*.dat"), QStringLiteral("/data/*.dat")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecentDisplayText(p, c.entry), c.shown) << c.entry.toStdString();
}

TEST_F(RecentFixture, RebuildNamesItemsAndButtons) {
    RebuildRecentMenu(p);
    EXPECT_FALSE(p.menu.recentSeparatorShown);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(p.menu.recentShown[size_t(k)]);
    // Buttons 9 to 13 belong to entries 1 to 5. An empty place keeps its button, with a
    // placeholder name, while its menu item is hidden.
    EXPECT_EQ(p.menu.buttonNames[9], QStringLiteral("&1 (ﾅｼ)"));
    EXPECT_EQ(p.menu.buttonHints[13], QStringLiteral("「&5 (ﾅｼ)」を開きます。"));

    // No rebuild is called from here on; the checks below rely on AddRecentFile doing it.
    AddRecentFile(p, QStringLiteral("/home/u/.local/share/kestrin/sample.dat"));
    AddRecentFile(p, QStringLiteral("/x/b.dat"));
    EXPECT_TRUE(p.menu.recentSeparatorShown);
    // The file added last is number 1. The sample in the program folder moves to 2 and is shown
    // without its folder.
    EXPECT_EQ(p.menu.recentCaptions[0], QStringLiteral("&1 /x/b.dat"));
    EXPECT_EQ(p.menu.recentCaptions[1], QStringLiteral("&2 sample.dat"));
    EXPECT_TRUE(p.menu.recentShown[1]);
    EXPECT_FALSE(p.menu.recentShown[2]);
    EXPECT_EQ(p.menu.buttonNames[10], QStringLiteral("&2 sample.dat"));
    EXPECT_EQ(p.menu.buttonHints[10], QStringLiteral("「&2 sample.dat」を開きます。"));
    EXPECT_EQ(p.menu.buttonNames[11], QStringLiteral("&3 (ﾅｼ)"));
    // Two entries exist, so button 10, the second one, is on and button 11 is off. The menu items
    // with the numbers 2 and 3 agree with them.
    EXPECT_TRUE(ButtonEnabled(p, 10));
    EXPECT_FALSE(ButtonEnabled(p, 11));
    EXPECT_TRUE(MenuItemEnabled(p, "mnuFileOpen2"));
    EXPECT_FALSE(MenuItemEnabled(p, "mnuFileOpen3"));
    // One change at least for the explicit rebuild and one for each of the two added files.
    EXPECT_GE(frame.recentChanges, 3);
}

} // namespace
} // namespace kestrin
