// SPDX-License-Identifier: GPL-3.0-or-later
// Each option flag, turned on in the other-settings dialog, acts where the program reads it.
#include "app/Startup.h"
#include "catalogue/CatalogueWindow.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "prefs/OthersDialog.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Drives each option through the real dialog and then looks at what the program does, so a flag
// that is stored but never read, or read the wrong way round, makes a test fail. The members stand
// in the order they depend on each other: p refers to fake and is joined to frame, so it comes
// last and is destroyed first.
class OptionFlagsEffect : public ::testing::Test {
protected:
    OptionFlagsEffect() { p.setFrame(&frame); }
    // Ticks the box of the key in the dialog and presses OK.
    void turnOn(const char* key) {
        OthersDialog d(p);
        d.load();
        // The one index serves both the tick and the click. The tick is set first, so that
        // onBoxClicked finds the box in its new state.
        const int box = optionFlagBox(QString::fromLatin1(key));
        d.checked[size_t(box)] = true;
        d.onBoxClicked(box);
        d.onOk();
    }
    QString catalogue(const QString& name) {
        return dir.writeLines(name,
                              {QStringLiteral("NetName=NIFTY-Serve"),
                               QStringLiteral("   1  GBB01234 96/11/28  869017  290 B A.LZH  a")});
    }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(OptionFlagsEffect, RecentFilesOnOpenAndOnSave) {
    OpenFiles(p, catalogue(QStringLiteral("a.dat")));
    EXPECT_FALSE(p.settings.recent[0].isEmpty());
    const QString first = p.settings.recent[0];

    // The flag works against its name: ticked, it stops opened files from entering the list, so
    // the first entry has to stay a.dat.
    turnOn("OpenFileMemory");
    OpenFiles(p, catalogue(QStringLiteral("b.dat")));
    EXPECT_EQ(p.settings.recent[0], first) << "an opened file is not remembered";

    turnOn("SaveFileMemory");
    // SaveForm works on the current form; b.dat was opened second and is form 2.
    p.CurrentForm = 2;
    p.forms[2].changed = true;
    ASSERT_TRUE(SaveForm(p));
    EXPECT_EQ(p.settings.recent[0], first) << "nor a saved one";
}

TEST_F(OptionFlagsEffect, ChildWindowsOpenAtNormalSize) {
    EXPECT_TRUE(CatalogueOpensMaximised(p));
    turnOn("ChildWindow");
    EXPECT_FALSE(CatalogueOpensMaximised(p));
}

TEST_F(OptionFlagsEffect, BackupAndMarkChangeOnTheNextSave) {
    const QString path = catalogue(QStringLiteral("c.dat"));
    OpenFiles(p, path);
    turnOn("BackFile");
    // turnOn loads a new dialog each time, so BackFile has to survive the OK that sets SaveChange.
    // The single save below shows both at work.
    turnOn("SaveChange");
    p.forms.changeMark(1, 1, MarkState::NewMark);
    p.CurrentForm = 1;
    ASSERT_TRUE(SaveForm(p));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("c.bak"))));
    // Saving with SaveChange on turns the new mark into an existing one.
    EXPECT_EQ(p.forms[1].mark(1), MarkState::ExistingMark);
}

TEST_F(OptionFlagsEffect, TheTitleLogoIsSkippedAtTheNextStart) {
    turnOn("TitleLogo");
    test::FakeFrame nextFrame;
    // The second program shares nothing but the platform with the first, so the flag can reach it
    // only through the settings kept there.
    Program next{fake, &nextFrame};
    Startup startup(next);
    int splashes = 0;
    startup.showSplash = [&] { ++splashes; };
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    // One firing finishes the start, since there is no splash whose second has to pass.
    fake.fireTimers(1);
    EXPECT_TRUE(startup.finished());
    EXPECT_EQ(splashes, 0);
}

} // namespace
} // namespace kestrin
