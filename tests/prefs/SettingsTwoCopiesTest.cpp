// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniSettingsStore.h"
#include "prefs/NetAddDialog.h"
#include "prefs/OthersDialog.h"
#include "prefs/SettingsIO.h"
#include "prefs/SoundDialog.h"
#include "prefs/ToolbarDialog.h"
#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrin {
namespace {

// One running copy of the program: its own store on the shared settings file, read at its
// start.
class IniPlatform : public test::FakePlatform {
public:
    explicit IniPlatform(const QString& dir) : ini(dir) {}
    SettingsStore& settings() override { return ini; }
    IniSettingsStore ini;
};

// A copy is complete once its constructor returns: it has read the shared file by then and, as far
// as these tests go, does not read it again. Changes made afterwards by another copy are therefore
// unknown to its Program.
struct Copy {
    explicit Copy(const QString& dir) : platform(dir), p(platform, &frame) {
        LoadSettings(p);
        ReadSecondStart(p);
    }
    // The order of these members matters. Program is built from the platform and the address of
    // the frame, so both are declared before it and are destroyed after it.
    IniPlatform platform;
    test::FakeFrame frame;
    Program p;
};

class SettingsTwoCopies : public ::testing::Test {
protected:
    SettingsTwoCopies() {
        config = dir.file(QStringLiteral("config"));
        data = dir.path() + QStringLiteral("/data/");
        dir.write(QStringLiteral("data/sounds/media/chord.wav"), "RIFF");
        // The variable belongs to the whole process, so it is set before a test body builds a Copy
        // and is unset again in the destructor.
        qputenv("KESTRIN_DATA", data.toUtf8());
    }
    ~SettingsTwoCopies() override { qunsetenv("KESTRIN_DATA"); }

    // What a copy started now reads from the file.
    QString onDisk(const QString& section, const QString& key) {
        // A new store is opened for each call, so the answer comes from the file and not from what
        // a running copy holds in memory.
        IniSettingsStore fresh(config, IniSettingsStore::Writes::KeepInMemory);
        return fresh.read(QStringLiteral("Kestrin"), section, key);
    }
    static void clickOption(Program& p, const char* key, bool on) {
        OthersDialog d(p);
        d.load();
        const int box = optionFlagBox(QString::fromLatin1(key));
        d.checked[size_t(box)] = on;
        d.onBoxClicked(box);
        d.onOk();
    }
    static void defineNet(Program& p, int n, const QString& name) {
        // The array counts from 0 and the table from 1, so net 6 travels in slot 5. The whole
        // table is handed over, including nets this copy has not touched and may know only in an
        // outdated state.
        std::array<NetDefinition, NetTable::kNets> nets;
        for (int i = 1; i <= NetTable::kNets; ++i)
            nets[size_t(i - 1)] = p.nets[i];
        nets[size_t(n - 1)].name = name;
        nets[size_t(n - 1)].fields[1] = {1, 8};
        EXPECT_EQ(ApplyNetDefinitions(p, nets).error(), QString());
    }

    test::TempDir dir;
    QString config;
    QString data;
};

TEST_F(SettingsTwoCopies, DialogsOfTwoCopiesChangingDifferentSettingsLoseNeither) {
    // Both copies start before either changes anything, so b never learns of BackFile and must
    // still not undo it when it stores TitleLogo.
    Copy a(config), b(config);
    clickOption(a.p, "BackFile", true);
    clickOption(b.p, "TitleLogo", true);
    EXPECT_EQ(onDisk(QStringLiteral("Settei"), QStringLiteral("BackFile")), QStringLiteral("1"));
    EXPECT_EQ(onDisk(QStringLiteral("Settei"), QStringLiteral("TitleLogo")), QStringLiteral("1"));

    defineNet(a.p, 6, QStringLiteral("Sixth"));
    defineNet(b.p, 7, QStringLiteral("Seventh"));
    Copy c(config);
    EXPECT_EQ(c.p.nets[6].name, QStringLiteral("Sixth"));
    EXPECT_EQ(c.p.nets[7].name, QStringLiteral("Seventh"));
    EXPECT_TRUE(c.p.settings.options.BackFile && c.p.settings.options.TitleLogo);

    // A net freed in one copy stays freed when another that still has it defines another.
    defineNet(c.p, 6, QString());
    // Copy a still holds "Sixth" for net 6, and defineNet passes that along with the new net 9.
    // Only net 9 may reach the file.
    defineNet(a.p, 9, QStringLiteral("Ninth"));
    Copy d(config);
    EXPECT_TRUE(d.p.nets[6].name.isEmpty());
    EXPECT_EQ(d.p.nets[7].name, QStringLiteral("Seventh"));
    EXPECT_EQ(d.p.nets[9].name, QStringLiteral("Ninth"));
}

// What OK stores is in the file as soon as the dialog closes: a crash after OK keeps it, and
// a copy started then sees it.
TEST_F(SettingsTwoCopies, EveryDialogsOkReachesTheFileAtOnce) {
    // The copy stays alive during the checks, so a write made only when it is destroyed would come
    // too late.
    auto a = std::make_unique<Copy>(config);

    clickOption(a->p, "SecondStart", true);
    EXPECT_EQ(onDisk(QStringLiteral("Settei"), QStringLiteral("SecondStart")), QStringLiteral("1"));

    ToolbarDialog t(a->p);
    t.load();
    t.list1Selected = 0;
    t.onHide();
    t.onOk();
    ASSERT_TRUE(t.accepted());
    EXPECT_EQ(onDisk(QStringLiteral("Settei"), QStringLiteral("ToolBar")), ToolbarLayoutText(a->p));
    // Proves that hiding entry 0 really changed the layout, so the comparison above was not made
    // with the default text.
    EXPECT_NE(ToolbarLayoutText(a->p), QString::fromLatin1(Settings::defaultToolbarLayout()));

    SoundDialog s(a->p);
    s.load();
    // No event is selected after load, so the choice goes to event 0, whose key is read below.
    s.onComboChosen(int(s.comboEntries.indexOf(QStringLiteral("chord.wav"))));
    s.onOk();
    EXPECT_EQ(onDisk(QStringLiteral("Sounds"), QString::fromLatin1(soundEventInfo(0).key)),
              QStringLiteral("media/chord.wav"));
}

} // namespace
} // namespace kestrin
