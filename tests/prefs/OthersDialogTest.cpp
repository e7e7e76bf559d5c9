// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/OthersDialog.h"

#include "platform/MemorySettingsStore.h"
#include "prefs/SettingsIO.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {
namespace {

// A store that also remembers the order of its writes.
class LoggingStore : public MemorySettingsStore {
public:
    // Logs "section/key=value" and then stores the value as usual, so later reads still work. The
    // application's name is left out of the log.
    void write(const QString& application, const QString& section, const QString& key,
               const QString& value) override {
        log << section + u'/' + key + u'=' + value;
        MemorySettingsStore::write(application, section, key, value);
    }
    QStringList log;
};

// Replaces the settings store the Program gets, so that the tests can see which keys were written
// and in what order.
class LoggingPlatform : public test::FakePlatform {
public:
    SettingsStore& settings() override { return logged; }
    LoggingStore logged;
};

class OthersDialogTest : public ::testing::Test {
protected:
    OthersDialogTest() { p.setFrame(&frame); }
    test::TempDir dir;
    // Must stand before p, which is built from it.
    LoggingPlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(OthersDialogTest, OkNeedsAClickAndWritesOnlyTheBoxesThatChanged) {
    p.settings.options.BackFile = true;
    p.settings.options.SecondStart = 7; // any non-zero number reads as on
    OthersDialog d(p);
    d.load();
    EXPECT_TRUE(d.checked[0]);
    EXPECT_TRUE(d.checked[6]);
    EXPECT_FALSE(d.okEnabled);
    d.onOk(); // disabled: nothing happens
    EXPECT_TRUE(fake.logged.log.isEmpty());
    EXPECT_FALSE(d.ended());

    // Two clicks on one box bring it back to where it was; OK is enabled all the same, and
    // writes nothing for it.
    d.checked[1] = true;
    d.onBoxClicked(1);
    d.checked[1] = false;
    d.onBoxClicked(1);
    EXPECT_TRUE(d.okEnabled);
    d.checked[8] = true;
    d.onBoxClicked(8);
    d.checked[6] = false;
    d.onBoxClicked(6);
    d.onOk();
    EXPECT_TRUE(d.accepted());
    // The writes follow the order of the boxes and not of the clicks: box 8 was clicked first, but
    // box 6, BackFile, is written before it.
    EXPECT_EQ(fake.logged.log, QStringList({"Settei/BackFile=0", "Settei/WavPro=1"}));
    EXPECT_EQ(p.settings.options.SecondStart, 7) << "a box left alone keeps its number";
}

TEST_F(OthersDialogTest, EachBoxReachesItsOwnFlagAndSurvivesARestart) {
    for (int box = 0; box < OthersDialog::kBoxes; ++box) {
        SCOPED_TRACE(optionFlagKey(box));
        // The store is shared by the rounds, so each one starts with the flag of the round before
        // still on. OK has to turn that one off as well as the new one on.
        Program q{fake};
        LoadSettings(q);
        // LoadSettings leaves SecondStart alone, so box 0 needs this extra read.
        ReadSecondStart(q);
        OthersDialog d(q);
        d.load();
        d.checked.fill(false);
        d.checked[size_t(box)] = true;
        // Only one click is reported although several boxes may have changed; OK compares the
        // boxes themselves and finds the others too.
        d.onBoxClicked(box);
        d.onOk();
        for (int other = 0; other < OthersDialog::kBoxes; ++other)
            EXPECT_EQ(OptionFlag(q, other), other == box) << optionFlagKey(other);

        Program next{fake};
        LoadSettings(next);
        ReadSecondStart(next);
        for (int other = 0; other < OthersDialog::kBoxes; ++other)
            EXPECT_EQ(OptionFlag(next, other), other == box) << optionFlagKey(other);
    }
}

TEST_F(OthersDialogTest, CancelKeepsEverything) {
    OthersDialog d(p);
    d.load();
    d.checked[3] = true;
    d.onBoxClicked(3);
    d.onCancel();
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(p.settings.options.ChildWindow);
    EXPECT_TRUE(fake.logged.log.isEmpty());
}

TEST_F(OthersDialogTest, KeysAreKnownByTheirExactSpelling) {
    EXPECT_EQ(optionFlagBox(QStringLiteral("SecondStart")), 0);
    EXPECT_EQ(optionFlagBox(QStringLiteral("EndFileOpen")), 10);
    // Case counts, and an unknown key gives -1. "ToolBar" below is a real settings key, but not an
    // option with a box.
    EXPECT_EQ(optionFlagBox(QStringLiteral("backfile")), -1);
    EXPECT_EQ(optionFlagBox(QStringLiteral("ToolBar")), -1);
}

} // namespace
} // namespace kestrin
