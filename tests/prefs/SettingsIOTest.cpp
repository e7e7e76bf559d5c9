// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/SettingsIO.h"

#include "frame/Sounds.h"
#include "platform/IniSettingsStore.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace kestrin {
namespace {

using KeyValues = std::vector<std::pair<const char*, const char*>>;

// The fake screen is 1920 x 1080 pixels: 28800 x 16200 twips.
class SettingsIOTest : public ::testing::Test {
protected:
    // Writes straight into the store, past the program's own writers, so a test can plant values
    // those would not produce.
    void put(const char* section, const char* key, const QString& value) {
        fake.store.write(QStringLiteral("Kestrin"), QString::fromLatin1(section),
                         QString::fromLatin1(key), value);
    }
    QString got(const char* section, const char* key) {
        return fake.store.read(QStringLiteral("Kestrin"), QString::fromLatin1(section),
                               QString::fromLatin1(key));
    }
    // Tells a missing key from one stored with empty text, which got() reads as the same empty
    // string.
    bool has(const char* section, const char* key) const {
        return fake.store.contains(QStringLiteral("Kestrin"), QString::fromLatin1(section),
                                   QString::fromLatin1(key));
    }
    void putAll(const char* section, const KeyValues& values) {
        for (const auto& [k, v] : values)
            put(section, k, QString::fromUtf8(v));
    }
    // A second run of the program over the same store.
    std::unique_ptr<Program> nextRun() {
        // A new Program starts from the defaults, so whatever differs after the load came out of
        // the store and not from p's memory.
        auto q = std::make_unique<Program>(fake);
        LoadSettings(*q);
        return q;
    }

    test::TempDir dir;
    // Must stand before p and outlive it; nextRun() builds further Programs on the same object.
    test::FakePlatform fake;
    Program p{fake};
};

TEST_F(SettingsIOTest, FirstRunWithEmptyStoreKeepsEveryDefault) {
    // Copied before the load, so the comparisons below show that an empty store changes none of
    // these values.
    const Settings defaults = p.settings;
    LoadSettings(p);
    const Settings& s = p.settings;
    EXPECT_EQ(s.MainTop, 0);
    EXPECT_EQ(s.MainLeft, 0);
    EXPECT_EQ(s.MainWidth, 9600);
    EXPECT_EQ(s.MainHeight, 6000);
    EXPECT_EQ(s.MainWindowState, 0);
    // The search window's default place comes from the main window's: half the height of 6000 less
    // 1121, and half the width of 9600 less 2375.
    EXPECT_EQ(s.SelectTop, 3000 - 1121);
    EXPECT_EQ(s.SelectLeft, 4800 - 2375);
    EXPECT_EQ(s.SelectWindowState, 0);
    EXPECT_TRUE(s.toolbarVisible);
    EXPECT_TRUE(s.statusBarVisible);
    EXPECT_TRUE(s.soundOn);
    EXPECT_EQ(s.ToolbarLayout, defaults.ToolbarLayout);
    EXPECT_EQ(s.ToolbarLayout[0], 14);
    // 99 is the end mark of the layout, so the default uses the entries before 30.
    EXPECT_EQ(s.ToolbarLayout[30], 99);
    EXPECT_EQ(s.soundFiles, defaults.soundFiles);
    EXPECT_EQ(s.recent, defaults.recent);
    EXPECT_FALSE(s.options.PosMemory || s.options.TitleLogo || s.options.EndFileOpen ||
                 s.options.BackFile || s.options.SaveChange || s.options.WavPro ||
                 s.options.ChildWindow || s.options.OpenFileMemory || s.options.SaveFileMemory ||
                 s.options.BotanVis);
    // Read by a call of its own, since LoadSettings does not touch this option.
    EXPECT_EQ(ReadSecondStart(p), 0);
    EXPECT_EQ(s.ChildFont.name, QStringLiteral("ＭＳ ゴシック"));
    // The display font takes its size from the toolbar font, while the printing font has a fixed
    // 8.
    EXPECT_EQ(s.ChildFont.size, s.toolbarFontSize);
    EXPECT_EQ(s.ChildFont.color, -1);
    EXPECT_EQ(s.PrintFont.name, QStringLiteral("System"));
    EXPECT_EQ(s.PrintFont.size, 8);
    EXPECT_EQ(s.LastDirectory, QString());
    EXPECT_EQ(s.LogDir, QString());
    EXPECT_EQ(s.MacroDir, p.programFolder + QStringLiteral("DOWNDATA"));
    EXPECT_EQ(s.HedDir, p.programFolder + QStringLiteral("TEMP"));
    EXPECT_EQ(s.HedName, QStringLiteral("DOC"));
    // Names and column captions of the built-in nets; the empty pairs are the slots left free for
    // the user's own.
    const char16_t* const builtIn[NetTable::kNets][2] = {
        {u"NIFTY-Serve", u"番号  ID       登録日付 バイト  参照   データ名"},
        {u"PC-VAN", u"　　 ファイル名　登録者ＩＤ 登録日　サイズ　アクセス コメント"},
        {u"People", u" 日付      回数  表題                                     連番"},
        {u"ゆいNET", u" No ファイル名   ｻｲｽﾞ  DL 日   付  ｱｯﾌﾟ者ID コメント"},
        {u"東京BBS",
         u"No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］"},
        {u"", u""},
        {u"", u""},
        {u"", u""},
        {u"", u""},
        {u"", u""},
    };
    // Nets are numbered from 1 and the table above from 0, hence n - 1.
    for (int n = 1; n <= NetTable::kNets; ++n) {
        EXPECT_EQ(p.nets[n].name, QString::fromUtf16(builtIn[n - 1][0])) << n;
        EXPECT_EQ(p.nets[n].columnCaption, QString::fromUtf16(builtIn[n - 1][1])) << n;
    }
}

// One case: the keys to store, the one setting to look at, and its value after a load. Keys that
// are not listed are missing from the store, so their settings stay at the defaults.
struct PositionCase {
    KeyValues stored;
    int Settings::*field;
    int expected;
};

// Each rule has its limits here: a main window position must lie inside the 28800 x 16200 screen,
// a size that is too small is replaced by the room up to the screen's edge, and a search window
// position outside its range falls back to the middle of the main window.
TEST_F(SettingsIOTest, PositionRulesKeepWindowsOnTheScreen) {
    // With MainLeft 1000, a width of 500 becomes 28800 - 1000 = 27800. A height of 390 is too
    // small and 391 is kept. Halves round to the even number: 100.5 gives 100, 101.5 gives 102.
    // Empty text means the default size, not 0. For the search window, 1000 + 5001 / 2 - 1121 is
    // 2379.5 and gives 2380, so the half must not be lost in a whole-number division. SelectLeft
    // still accepts 28800, where MainLeft stops at 28799.
    const std::vector<PositionCase> cases = {
        {{{"MainTop", "2000"}}, &Settings::MainTop, 2000},
        {{{"MainTop", "-5"}}, &Settings::MainTop, 0},
        {{{"MainTop", "16200"}}, &Settings::MainTop, 0},
        {{{"MainTop", "1e99"}}, &Settings::MainTop, 0},
        {{{"MainTop", "garbage"}}, &Settings::MainTop, 0},
        {{{"MainTop", "100.5"}}, &Settings::MainTop, 100},
        {{{"MainTop", "101.5"}}, &Settings::MainTop, 102},
        {{{"MainLeft", "28799"}}, &Settings::MainLeft, 28799},
        {{{"MainLeft", "28800"}}, &Settings::MainLeft, 0},
        {{{"MainWidth", "500"}}, &Settings::MainWidth, 28800},
        {{{"MainLeft", "1000"}, {"MainWidth", "500"}}, &Settings::MainWidth, 27800},
        {{{"MainLeft", "1000"}, {"MainWidth", "27800"}}, &Settings::MainWidth, 27800},
        {{{"MainWidth", "12000"}}, &Settings::MainWidth, 12000},
        {{{"MainWidth", ""}}, &Settings::MainWidth, 9600},
        {{{"MainWidth", "   "}}, &Settings::MainWidth, 9600},
        {{{"MainHeight", "390"}}, &Settings::MainHeight, 16200},
        {{{"MainTop", "200"}, {"MainHeight", "391"}}, &Settings::MainHeight, 391},
        {{{"MainTop", "200"}, {"MainHeight", "99999"}}, &Settings::MainHeight, 16000},
        {{{"MainHeight", ""}}, &Settings::MainHeight, 6000},
        {{{"MainWindowState", "1"}}, &Settings::MainWindowState, 1},
        {{{"MainWindowState", "2"}}, &Settings::MainWindowState, 2},
        {{{"MainWindowState", "3"}}, &Settings::MainWindowState, 0},
        {{{"SelectTop", "500"}}, &Settings::SelectTop, 500},
        // The search window goes to the vertical middle of the main window, less 1121.
        {{{"MainTop", "1000"}, {"MainHeight", "5001"}, {"SelectTop", ""}},
         &Settings::SelectTop,
         2380},
        {{{"SelectTop", "-3"}}, &Settings::SelectTop, 3000 - 1121},
        {{{"SelectTop", "16201"}}, &Settings::SelectTop, 3000 - 1121},
        {{{"SelectTop", "0"}}, &Settings::SelectTop, 0},
        {{{"MainLeft", "2000"}, {"MainWidth", "12000"}, {"SelectLeft", " "}},
         &Settings::SelectLeft,
         2000 + 6000 - 2375},
        {{{"SelectLeft", "28800"}}, &Settings::SelectLeft, 28800},
        {{{"SelectWindowState", "1"}}, &Settings::SelectWindowState, 1},
        {{{"SelectWindowState", "2"}}, &Settings::SelectWindowState, 0},
    };
    for (const PositionCase& c : cases) {
        // Without this, keys of an earlier case would take part in this one: a leftover MainLeft,
        // for instance, changes the width expected for a narrow window.
        fake.store.clear();
        putAll("Position", c.stored);
        auto q = nextRun();
        std::string what;
        for (const auto& [k, v] : c.stored)
            what += std::string(k) + "=\"" + v + "\" ";
        // The member pointer picks the setting the case is about.
        EXPECT_EQ(q->settings.*c.field, c.expected) << what;
    }
}

// The value is compared as text with "0" and not read as a number: " 0" and "00" are zero as
// numbers, but still show the bar.
TEST_F(SettingsIOTest, OnlyAZeroHidesABar) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"0", false}, {"false", true}, {"", true}, {" 0", true}, {"1", true}, {"00", true}};
    for (const auto& [value, shown] : cases) {
        fake.store.clear();
        // The three switches follow the same rule, so one value is stored for all of them.
        putAll("Settei", {{"ToolVis", value}, {"StatasVis", value}, {"SoundVis", value}});
        auto q = nextRun();
        EXPECT_EQ(q->settings.toolbarVisible, shown) << value;
        EXPECT_EQ(q->settings.statusBarVisible, shown) << value;
        EXPECT_EQ(q->settings.soundOn, shown) << value;
    }
}

// Unlike the bars, an option is read as a number and must equal 1: " 1.0" turns it on, while 2 and
// -1 do not.
TEST_F(SettingsIOTest, OnlyOneTurnsAnOptionOn) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true}, {" 1.0", true}, {"2", false}, {"-1", false}, {"yes", false}, {"", false}};
    for (const auto& [value, on] : cases) {
        fake.store.clear();
        put("Settei", "BackFile", QString::fromLatin1(value));
        // nextRun() is not used here, because the flag has to be set to the opposite before the
        // load. Otherwise an option that is off by default would pass without being read.
        Program q(fake);
        q.settings.options.BackFile = !on; // the stored value wins over what memory held
        LoadSettings(q);
        EXPECT_EQ(q.settings.options.BackFile, on) << value;
    }

    fake.store.clear();
    for (const char* key :
         {"PosMemory", "TitleLogo", "EndFileOpen", "BackFile", "SaveChange", "WavPro",
          "ChildWindow", "OpenFileMemory", "SaveFileMemory", "BotanVis"})
        put("Settei", key, QStringLiteral("1"));
    put("Settei", "SecondStart", QStringLiteral("5"));
    auto q = nextRun();
    const OptionFlags& o = q->settings.options;
    EXPECT_TRUE(o.PosMemory && o.TitleLogo && o.EndFileOpen && o.BackFile && o.SaveChange &&
                o.WavPro && o.ChildWindow && o.OpenFileMemory && o.SaveFileMemory && o.BotanVis);
    EXPECT_EQ(o.SecondStart, 0) << "SecondStart is read by the start-up, not by the load";
    // This option keeps its number, 5, where the others know only on and off. The call returns it
    // and also puts it into the settings, as the next line checks.
    EXPECT_EQ(ReadSecondStart(*q), 5);
    EXPECT_EQ(q->settings.options.SecondStart, 5);
}

TEST_F(SettingsIOTest, FontKeysFollowTheirReadRules) {
    // The display font gets usable values with a few odd ones, the printing font mostly unusable
    // ones, so both the taking and the falling back are seen in one load.
    putAll("Font", {{"ChildFontName", "  IPAGothic  "},
                    {"ChildFontSize", "12.5"},
                    {"ChildFontBold", "1"},
                    {"ChildFontItalic", "2"},
                    {"ChildFontUnderline", "1"},
                    {"ChildColor", "0"},
                    {"PrintFontName", "   "},
                    {"PrintFontSize", "0"},
                    {"PrintFontStrikethru", "1"},
                    {"PrintColor", "255"}});
    auto q = nextRun();
    const FontSetting& c = q->settings.ChildFont;
    EXPECT_EQ(c.name, QStringLiteral("IPAGothic"));
    // Halves go to the even number, so 12.5 gives 12.
    EXPECT_EQ(c.size, 12);
    EXPECT_TRUE(c.bold);
    // The stored 2 does not count as on; like the options, a font flag needs a 1.
    EXPECT_FALSE(c.italic);
    EXPECT_FALSE(c.strikethru);
    EXPECT_TRUE(c.underline);
    EXPECT_EQ(c.color, -1) << "black (0) is not taken";
    const FontSetting& f = q->settings.PrintFont;
    // A name of blanks alone and a size of 0 both leave the default in place.
    EXPECT_EQ(f.name, QStringLiteral("System"));
    EXPECT_EQ(f.size, 8);
    EXPECT_TRUE(f.strikethru);
    EXPECT_FALSE(f.bold);
    EXPECT_EQ(f.color, 255);
}

// Sizes no font dialog offers (0, negative, thousands of points) keep the default size.
TEST_F(SettingsIOTest, FontSizesOutsideTheDialogsRangeKeepTheDefault) {
    // The accepted range is 1 to 512, and both ends and 513 are tried. The value is rounded to a
    // whole number as well: 11.5 gives 12. The two expected columns differ only where the
    // defaults, 9 and 8, come back.
    const struct {
        const char* stored;
        int child, print;
    } cases[] = {{"0", 9, 8},       {"-4", 9, 8}, {"5000", 9, 8},  {"513", 9, 8},
                 {"512", 512, 512}, {"1", 1, 1},  {"11.5", 12, 12}};
    for (const auto& c : cases) {
        fake.store.clear();
        put("Font", "ChildFontSize", QString::fromLatin1(c.stored));
        put("Font", "PrintFontSize", QString::fromLatin1(c.stored));
        Program q(fake);
        // Fixes the default display size at 9, so the table does not depend on the size the
        // Program would start with.
        q.settings.setDefaults(QStringLiteral("/k/"), 9);
        LoadSettings(q);
        EXPECT_EQ(q.settings.ChildFont.size, c.child) << c.stored;
        EXPECT_EQ(q.settings.PrintFont.size, c.print) << c.stored;
    }
}

TEST_F(SettingsIOTest, RecentFilesStopAtTheFirstGapAndKeepTheirCase) {
    put("Files", "File1", QStringLiteral("/Home/Me/A.DAT"));
    // The empty second entry ends the list. The third and fifth are stored, but must neither be
    // read nor move up into the gap.
    put("Files", "File2", QString());
    put("Files", "File3", QStringLiteral("/c.dat"));
    put("Files", "File5", QStringLiteral("/e.dat"));
    auto q = nextRun();
    EXPECT_EQ(q->settings.recent[0], QStringLiteral("/Home/Me/A.DAT"));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(q->settings.recent[size_t(i)].isEmpty()) << i;
}

TEST_F(SettingsIOTest, RecentEntryWithSeveralFilesRoundTripsThroughLineFeeds) {
    // One entry can stand for several files opened together: the folder and then each name,
    // separated by zero characters. In the store line feeds take their place, and the load turns
    // them back.
    const QString entry = QStringLiteral("/Data/Logs") + QChar(0) + QStringLiteral("One.DAT") +
                          QChar(0) + QStringLiteral("two.dat");
    p.settings.recent[0] = entry;
    p.settings.recent[1] = QStringLiteral("/x.dat");
    ASSERT_EQ(SaveSettingsOnExit(p).error(), QString());
    EXPECT_EQ(got("Files", "File1"), QStringLiteral("/Data/Logs\nOne.DAT\ntwo.dat"));
    // Writing the empty entries as well lets a shorter list replace all five entries of a longer
    // one; a key left out would keep its old file.
    EXPECT_TRUE(has("Files", "File5")) << "empty entries are written as empty text";
    EXPECT_EQ(got("Files", "File5"), QString());
    auto q = nextRun();
    EXPECT_EQ(q->settings.recent[0], entry);
    EXPECT_EQ(q->settings.recent[1], QStringLiteral("/x.dat"));
}

TEST_F(SettingsIOTest, SoundsAndFoldersKeepTheCaseOfTheirPaths) {
    put("Sounds", "DatAdd", QStringLiteral("/Home/Me/Ding.WAV"));
    // An event with empty text does not stay empty but becomes "not", the value that stands for no
    // sound.
    put("Sounds", "ProgEnd", QString());
    put("Dir", "DatDir", QStringLiteral("  /Data/Nifty  "));
    put("Dir", "LogDir", QStringLiteral("   "));
    // The folder of this name is taken from the other application's settings below, so the value
    // planted here must not show up.
    put("Dir", "MacroDir", QStringLiteral("/never/read"));
    put("Dir", "HedName", QStringLiteral("Head"));
    // Stored under another application and section, with blanks around it that the load has to
    // trim.
    fake.store.write(QStringLiteral("Quorlan"), QStringLiteral("Quorlan Tool"),
                     QStringLiteral("MacroDir"), QStringLiteral(" /Auto/Down "));
    auto q = nextRun();
    EXPECT_EQ(q->settings.soundFiles[DatAdd], QStringLiteral("/Home/Me/Ding.WAV"));
    EXPECT_EQ(q->settings.soundFiles[ProgEnd], QStringLiteral("not"));
    EXPECT_EQ(q->settings.LastDirectory, QStringLiteral("/Data/Nifty"));
    // Blanks alone are trimmed to nothing, which for this folder equals its default.
    EXPECT_EQ(q->settings.LogDir, QString());
    EXPECT_EQ(q->settings.MacroDir, QStringLiteral("/Auto/Down"));
    // No HedDir key was stored, so the default below the program's folder remains.
    EXPECT_EQ(q->settings.HedDir, p.programFolder + QStringLiteral("TEMP"));
    EXPECT_EQ(q->settings.HedName, QStringLiteral("Head"));
}

TEST_F(SettingsIOTest, StoredNetReplacesABuiltInOneAndAddsAUserNet) {
    // The numbers run from 1 to 12 in field order, so field f must get start 2f - 1 and length 2f.
    // Any two keys mixed up would show. The "10.5" rounds to the even 10.
    const KeyValues net3 = {
        {"NetName3", "  MyNet "}, {"NetCap3", " No  Title "}, {"DataStart3", "1"},
        {"DataEnd3", "2"},        {"IDStart3", "3"},          {"IDEnd3", "4"},
        {"DayStart3", "5"},       {"DayEnd3", "6"},           {"SizeStart3", "7"},
        {"SizeEnd3", "8"},        {"NoStart3", "9"},          {"NoEnd3", "10.5"},
        {"FNameStart3", "11"},    {"FNameEnd3", "12"}};
    putAll("UseNet", net3);
    // Net 7 gets a name and a single number, which is enough to define it. The blank name for net
    // 2 does not count as a name, so the built-in net stays.
    putAll("UseNet", {{"NetName7", "Seventh"}, {"DataStart7", "40"}, {"NetName2", "   "}});
    auto q = nextRun();
    const NetDefinition& d = q->nets[3];
    EXPECT_EQ(d.name, QStringLiteral("MyNet"));
    // The caption keeps its blanks, unlike the name, because its text has to line up with the
    // columns below it.
    EXPECT_EQ(d.columnCaption, QStringLiteral(" No  Title "));
    for (int f = 1; f <= 6; ++f) {
        EXPECT_EQ(d.field(f).start, 2 * f - 1) << f;
        EXPECT_EQ(d.field(f).length, f == 5 ? 10 : 2 * f) << f;
    }
    EXPECT_EQ(q->nets[7].name, QStringLiteral("Seventh"));
    EXPECT_EQ(q->nets[7].field(1).start, 40);
    EXPECT_EQ(q->nets[2].name, QStringLiteral("PC-VAN"));
}

TEST_F(SettingsIOTest, ToolbarLayoutTakesTheFirstSixtyOnePieces) {
    QStringList sixty;
    // Sixty values from 0 to 38, starting over after 38, so the entry at index 59 is 59 % 39 = 20.
    for (int i = 0; i < 60; ++i)
        sixty << QString::number(i % 39);
    struct Case {
        QString stored;
        std::vector<std::pair<int, int>> entries; // index, expected value
    };
    const Settings defaults = p.settings;
    // The layout has entries 0 to 60. With 61 pieces the last lands in entry 60, and a 62nd is
    // dropped. A shorter text replaces only as many entries as it has pieces, and the rest keep
    // their defaults, even behind an end mark. Empty text changes nothing.
    const std::vector<Case> cases = {
        {(sixty + QStringList{QStringLiteral("99")}).join(u','), {{0, 0}, {59, 59 % 39}, {60, 99}}},
        {(sixty + QStringList{QStringLiteral("99"), QStringLiteral("7")}).join(u','), {{60, 99}}},
        {QStringLiteral("5"), {{0, 5}, {1, defaults.ToolbarLayout[1]}, {30, 99}}},
        {QStringLiteral("3,99"), {{0, 3}, {1, 99}, {2, defaults.ToolbarLayout[2]}}},
        {QString(), {{0, 14}, {1, 98}, {30, 99}}},
    };
    for (const Case& c : cases) {
        fake.store.clear();
        put("Settei", "ToolBar", c.stored);
        auto q = nextRun();
        for (const auto& [i, v] : c.entries)
            EXPECT_EQ(q->settings.ToolbarLayout[size_t(i)], v)
                << c.stored.toStdString() << " #" << i;
    }
}

// One value that cannot be used must not cost the settings read after it.
TEST_F(SettingsIOTest, BadValueFallsBackWithoutDroppingLaterKeys) {
    // The unusable values stand between usable ones from the same sections, so a load that gave up
    // at the first bad one would miss what follows.
    put("Position", "MainTop", QStringLiteral("1e99"));
    put("Position", "MainLeft", QStringLiteral("junk"));
    put("Position", "MainHeight", QStringLiteral("4000"));
    put("Font", "ChildFontSize", QStringLiteral("1e99"));
    put("Font", "ChildFontBold", QStringLiteral("1"));
    // Does not fit the range of a colour, so the setting stays at -1, no colour chosen.
    put("Font", "PrintColor", QStringLiteral("99999999999"));
    put("Settei", "SaveChange", QStringLiteral("1"));
    put("Dir", "HedName", QStringLiteral("H"));
    // Each number falls back by itself: the start of 70000 is refused, while the name and the
    // length of 30 from the same net are taken.
    putAll("UseNet", {{"NetName1", "Nifty"}, {"DataStart1", "70000"}, {"DataEnd1", "30"}});
    // A refused piece keeps its place. Entry 1 stays at its default 98 and the 4 goes into entry
    // 2, not into the gap.
    put("Settei", "ToolBar", QStringLiteral("3,40000,4,99"));
    auto q = nextRun();
    const Settings& s = q->settings;
    EXPECT_EQ(s.MainTop, 0);
    EXPECT_EQ(s.MainLeft, 0);
    EXPECT_EQ(s.MainHeight, 4000);
    EXPECT_EQ(s.ChildFont.size, s.toolbarFontSize);
    EXPECT_TRUE(s.ChildFont.bold);
    EXPECT_EQ(s.PrintFont.color, -1);
    EXPECT_TRUE(s.options.SaveChange);
    EXPECT_EQ(s.HedName, QStringLiteral("H"));
    EXPECT_EQ(q->nets[1].name, QStringLiteral("Nifty"));
    EXPECT_EQ(q->nets[1].field(1).start, 40) << "the built-in start stays";
    EXPECT_EQ(q->nets[1].field(1).length, 30);
    EXPECT_EQ(s.ToolbarLayout[0], 3);
    EXPECT_EQ(s.ToolbarLayout[1], 98) << "the default entry stays";
    EXPECT_EQ(s.ToolbarLayout[2], 4);
    EXPECT_EQ(s.ToolbarLayout[3], 99);
}

TEST_F(SettingsIOTest, ExitWritesPositionsOnlyWhileRemembered) {
    // The main window's geometry is saved from mainWindow, but its state and the search window's
    // values come from the settings, so both are filled in.
    p.mainWindow.left = 300;
    p.mainWindow.top = 200;
    p.mainWindow.width = 12000;
    p.mainWindow.height = 8000;
    p.settings.SelectTop = 1500;
    p.settings.SelectLeft = 2500;
    p.settings.SelectWindowState = 1;

    ASSERT_EQ(SaveSettingsOnExit(p).error(), QString());
    EXPECT_EQ(got("Position", "MainLeft"), QStringLiteral("300"));
    EXPECT_EQ(got("Position", "MainTop"), QStringLiteral("200"));
    EXPECT_EQ(got("Position", "MainWidth"), QStringLiteral("12000"));
    EXPECT_EQ(got("Position", "MainHeight"), QStringLiteral("8000"));
    EXPECT_EQ(got("Position", "MainWindowState"), QStringLiteral("0"));
    EXPECT_EQ(got("Position", "SelectTop"), QStringLiteral("1500"));
    EXPECT_EQ(got("Position", "SelectLeft"), QStringLiteral("2500"));
    EXPECT_EQ(got("Position", "SelectWindowState"), QStringLiteral("1"));

    // Maximised: the normal geometry stays as it was, only the state changes.
    p.mainWindow.left = 0;
    // The left edge was set to 0 above, as for a window filling the screen. The 300 must survive
    // in the store, so that the window has a normal place to return to.
    p.settings.MainWindowState = 2;
    (void)SaveSettingsOnExit(p);
    EXPECT_EQ(got("Position", "MainLeft"), QStringLiteral("300"));
    EXPECT_EQ(got("Position", "MainWindowState"), QStringLiteral("2"));

    // Emptied first, so that any position key found afterwards must come from the next save.
    fake.store.clear();
    // With this option on, the exit writes no position at all and the stored ones stay as they
    // are.
    p.settings.options.PosMemory = true;
    (void)SaveSettingsOnExit(p);
    for (const char* key : {"MainTop", "MainLeft", "MainWidth", "MainHeight", "MainWindowState",
                            "SelectTop", "SelectLeft", "SelectWindowState"})
        EXPECT_FALSE(has("Position", key)) << key;
}

TEST_F(SettingsIOTest, WithPosMemoryOnAMovedWindowReopensWhereItWas) {
    put("Position", "MainTop", QStringLiteral("900"));
    put("Position", "MainLeft", QStringLiteral("700"));
    put("Settei", "PosMemory", QStringLiteral("1"));
    // The load brings in PosMemory as well as the positions, and the save below depends on it.
    LoadSettings(p);
    p.mainWindow.top = 4000; // the user moved the window
    p.mainWindow.left = 5000;
    (void)SaveSettingsOnExit(p);
    auto q = nextRun();
    // The move to 4000 and 5000 was not written, so the next run opens at the place stored before.
    EXPECT_EQ(q->settings.MainTop, 900);
    EXPECT_EQ(q->settings.MainLeft, 700);
}

TEST_F(SettingsIOTest, ExitWritesTogglesAndFolders) {
    p.settings.toolbarVisible = false;
    p.settings.soundOn = false;
    // Blanks at both ends are trimmed on writing, while the one inside the folder's name has to
    // stay.
    p.settings.LastDirectory = QStringLiteral(" /Data/My Files ");
    p.settings.LogDir = QStringLiteral("/Logs");
    p.settings.MacroDir = QStringLiteral("/Auto/DownData  ");
    ASSERT_EQ(SaveSettingsOnExit(p).error(), QString());
    EXPECT_EQ(got("Settei", "ToolVis"), QStringLiteral("0"));
    EXPECT_EQ(got("Settei", "StatasVis"), QStringLiteral("1"));
    EXPECT_EQ(got("Settei", "SoundVis"), QStringLiteral("0"));
    EXPECT_EQ(got("Dir", "DatDir"), QStringLiteral("/Data/My Files"));
    EXPECT_EQ(got("Dir", "LogDir"), QStringLiteral("/Logs"));
    EXPECT_EQ(got("Dir", "MacroDir"), QStringLiteral("/Auto/DownData"));
    // This folder is written twice, under "Dir" and in the other application's section. The load
    // reads the second, so leaving that one out would lose the change.
    EXPECT_EQ(fake.store.read(QStringLiteral("Quorlan"), QStringLiteral("Quorlan Tool"),
                              QStringLiteral("MacroDir")),
              QStringLiteral("/Auto/DownData"));
    auto q = nextRun();
    EXPECT_FALSE(q->settings.toolbarVisible);
    EXPECT_TRUE(q->settings.statusBarVisible);
    EXPECT_FALSE(q->settings.soundOn);
    EXPECT_EQ(q->settings.LastDirectory, QStringLiteral("/Data/My Files"));
    EXPECT_EQ(q->settings.MacroDir, QStringLiteral("/Auto/DownData"));
}

TEST_F(SettingsIOTest, DialogWritersRoundTrip) {
    p.settings.ChildFont = {QStringLiteral("IPAMincho"), 14, true, false, true, false, 0xFF0000};
    p.settings.PrintFont = {QStringLiteral("ＭＳ 明朝"), 10, false, true, false, true, -1};
    // The second argument picks the font: false writes the display font, true the printing font.
    EXPECT_EQ(WriteFontSettings(p, false).error(), QString());
    (void)WriteFontSettings(p, true);
    EXPECT_EQ(got("Font", "ChildFontSize"), QStringLiteral("14"));
    EXPECT_EQ(got("Font", "ChildFontBold"), QStringLiteral("1"));
    EXPECT_EQ(got("Font", "ChildColor"), QString::number(0xFF0000));

    // The writer below gets the names of the options to write. SecondStart, WavPro and EndFileOpen
    // are named and changed, and a name it does not know is passed over without creating a key.
    p.settings.options.SecondStart = 1;
    p.settings.options.WavPro = true;
    p.settings.options.EndFileOpen = true;
    p.settings.options.TitleLogo = true; // changed in memory, not named: not written
    (void)WriteOptionFlags(p, {QStringLiteral("SecondStart"), QStringLiteral("WavPro"),
                               QStringLiteral("EndFileOpen"), QStringLiteral("NoSuchFlag")});
    EXPECT_EQ(got("Settei", "SecondStart"), QStringLiteral("1"));
    EXPECT_FALSE(has("Settei", "TitleLogo"));
    EXPECT_FALSE(has("Settei", "NoSuchFlag"));

    // The writer compares the sounds with this copy and stores those that differ, so it must be
    // taken before the two events are changed.
    const auto soundsBefore = p.settings.soundFiles;
    p.settings.soundFiles[SearchEnd] = QStringLiteral("not");
    p.settings.soundFiles[Over] = QStringLiteral("/Snd/Beep.wav");
    p.settings.soundOn = false;
    (void)WriteSoundSettings(p, soundsBefore, true);
    EXPECT_FALSE(has("Sounds", soundEventInfo(ProgStart).key)) << "an unchanged event";
    // The switch was on before, as the last argument of the call says, and is off now, so it is
    // written too.
    EXPECT_EQ(got("Settei", "SoundVis"), QStringLiteral("0"));

    auto q = nextRun();
    EXPECT_EQ(q->settings.ChildFont.name, QStringLiteral("IPAMincho"));
    EXPECT_EQ(q->settings.ChildFont.size, 14);
    EXPECT_TRUE(q->settings.ChildFont.bold && q->settings.ChildFont.strikethru);
    EXPECT_EQ(q->settings.ChildFont.color, 0xFF0000);
    EXPECT_EQ(q->settings.PrintFont.name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_TRUE(q->settings.PrintFont.italic && q->settings.PrintFont.underline);
    EXPECT_EQ(q->settings.PrintFont.color, -1);
    EXPECT_TRUE(q->settings.options.WavPro && q->settings.options.EndFileOpen);
    // The option was on in p's memory only, so a new run does not see it.
    EXPECT_FALSE(q->settings.options.TitleLogo);
    EXPECT_EQ(ReadSecondStart(*q), 1);
    // The whole table must match, the untouched events included: their keys are missing, and the
    // load fills in the defaults.
    EXPECT_EQ(q->settings.soundFiles, p.settings.soundFiles);
    EXPECT_FALSE(q->settings.soundOn);
}

// The sound dialog's OK writes "SoundVis" only when the switch changed, either way.
TEST_F(SettingsIOTest, SoundSwitchIsWrittenOnlyWhenItChanged) {
    const struct {
        bool wasOn;
        bool on;
        const char* stored; // nullptr: not written
    } cases[] = {
        {true, true, nullptr}, {false, false, nullptr}, {true, false, "0"}, {false, true, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wasOn << " -> " << c.on);
        fake.store.clear();
        p.settings.soundOn = c.on;
        // The program's own sounds are passed as the earlier ones, so no event differs and only
        // the switch can cause a write.
        EXPECT_EQ(WriteSoundSettings(p, p.settings.soundFiles, c.wasOn).error(), QString());
        if (c.stored)
            EXPECT_EQ(got("Settei", "SoundVis"), QString::fromLatin1(c.stored));
        else
            EXPECT_FALSE(has("Settei", "SoundVis"));
        // The size also catches keys the checks above do not ask for.
        EXPECT_EQ(fake.store.size(), c.stored ? 1u : 0u) << "no sound changed";
    }
}

// A colour chosen in the font dialog reads back as itself, black too; the 0 of an older file
// still means that none was chosen.
TEST_F(SettingsIOTest, AChosenFontColourSurvivesARestartBlackIncluded) {
    // Black, no colour, a mixed value and the highest one. 0 and -1 mean different things in
    // memory and have to stay apart in the store as well.
    for (const int64_t colour : {int64_t(0), int64_t(-1), int64_t(0x123456), int64_t(0xFFFFFF)}) {
        SCOPED_TRACE(colour);
        p.settings.ChildFont.color = colour;
        p.settings.PrintFont.color = colour;
        (void)WriteFontSettings(p, false);
        (void)WriteFontSettings(p, true);
        auto q = nextRun();
        EXPECT_EQ(q->settings.ChildFont.color, colour);
        EXPECT_EQ(q->settings.PrintFont.color, colour);
    }
    // Planted directly, because the writer itself stores black as another number.
    put("Font", "ChildColor", QStringLiteral("0"));
    EXPECT_EQ(nextRun()->settings.ChildFont.color, -1);
}

TEST_F(SettingsIOTest, NetWriterWritesTheNetsThatChangedAsAWhole) {
    // Loaded first, so that the copy on the next line holds what a dialog would have started from.
    // The writer finds the changed nets by comparing the two tables.
    LoadSettings(p);
    const NetTable before = p.nets;
    p.nets[7].name = QStringLiteral("Seventh");
    p.nets[7].columnCaption = QStringLiteral("  cap ");
    // Field 2 is the ID field, so the pair appears below as IDStart7 12 and IDEnd7 8, the start
    // and the length.
    p.nets[7].fields[2] = {12, 8};
    p.nets[2].columnCaption = QStringLiteral("PC-VAN columns"); // a built-in net, edited
    p.nets[3] = NetDefinition{};                                // a built-in net, freed
    EXPECT_EQ(WriteNetDefinitions(p, before).error(), QString());
    EXPECT_FALSE(has("UseNet", "NetName1")) << "an unchanged net is left as it is stored";
    EXPECT_EQ(got("UseNet", "IDStart7"), QStringLiteral("12"));
    EXPECT_EQ(got("UseNet", "IDEnd7"), QStringLiteral("8"));
    // A field that was never set is written as 0, because a changed net is stored with all its
    // keys.
    EXPECT_EQ(got("UseNet", "FNameEnd7"), QStringLiteral("0"));
    EXPECT_EQ(got("UseNet", "NetName2"), before[2].name) << "the whole net, its name too";
    // A freed net is written with an empty name. The key has to exist, so that the store says
    // something about this net at all.
    EXPECT_TRUE(has("UseNet", "NetName3"));
    EXPECT_EQ(got("UseNet", "NetName3"), QString());
    EXPECT_FALSE(has("UseNet", "NetName9"));
    auto q = nextRun();
    EXPECT_EQ(q->nets[7].columnCaption, QStringLiteral("  cap "));
    EXPECT_EQ(q->nets[7].field(2).start, 12);
    EXPECT_EQ(q->nets[2].columnCaption, QStringLiteral("PC-VAN columns"));
    // The edited caption must not cost the built-in net its columns, which were written along with
    // it.
    EXPECT_EQ(q->nets[2].field(1).length, before[2].field(1).length);
    EXPECT_EQ(q->nets[1].name, before[1].name);
}

TEST_F(SettingsIOTest, ToolbarTextStopsAfterTheFirstEndMarkAfterEntryZero) {
    // The layout holds 61 entries, but the text ends with the first 99. What follows the mark is
    // not written.
    EXPECT_EQ(ToolbarLayoutText(p),
              QStringLiteral("14,98,0,1,2,3,4,5,98,6,98,9,10,11,12,13,98,15,98,"
                             "16,17,18,19,20,21,98,28,29,98,38,99"));
    p.settings.ToolbarLayout.fill(0);
    // A 99 in entry 0 does not end the text. There is no other one here, so all 61 entries are
    // written: the 99 and sixty zeros.
    p.settings.ToolbarLayout[0] = 99;
    (void)WriteToolbarLayout(p);
    EXPECT_EQ(got("Settei", "ToolBar"), QStringLiteral("99") + QStringLiteral(",0").repeated(60));
}

// The real store: one INI file per application under the configuration folder.
class IniPlatform : public test::FakePlatform {
public:
    // An empty folder leaves the choice to the store, which then uses XDG_CONFIG_HOME; the tests
    // below rely on both ways.
    explicit IniPlatform(const QString& dir) : ini(dir) {}
    SettingsStore& settings() override { return ini; }
    IniSettingsStore ini;
};

TEST(SettingsIOIniTest, ValuesRoundTripThroughTheFilesPrivately) {
    test::TempDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before a platform is built with an empty folder, so that the files land in the test's
    // own folder and not in the user's configuration.
    qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
    // Hard on a line-based file: zero characters between the parts, blanks around a name and an
    // empty last part. Each has to come back exactly.
    const QString entry =
        QStringLiteral("/My Logs") + QChar(0) + QStringLiteral(" A.DAT ") + QChar(0);
    {
        // This platform and its Program end with the block, so the second block can only know what
        // reached the files.
        IniPlatform platform{QString()};
        Program p(platform);
        p.settings.recent[0] = entry;
        p.settings.LastDirectory = QStringLiteral("/Data/Two  Blanks");
        p.settings.MacroDir = QStringLiteral("/Auto/DOWNDATA");
        p.nets[6].name = QStringLiteral("ローカル");
        p.nets[6].columnCaption = QStringLiteral("  番号  タイトル  ");
        (void)WriteNetDefinitions(p, NetTable{});
        ASSERT_EQ(SaveSettingsOnExit(p).error(), QString());
    }
    const QString kestrinIni = dir.file(QStringLiteral("config/Kestrin/Kestrin.ini"));
    const QString quorlanIni = dir.file(QStringLiteral("config/Quorlan/Quorlan.ini"));
    // Two files, because the download folder is stored under the other application too.
    for (const QString& f : {kestrinIni, quorlanIni}) {
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        // Read and write for the owner and nothing for anyone else, in both files.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
    {
        IniPlatform platform{QString()};
        EXPECT_EQ(platform.ini.read(QStringLiteral("Quorlan"), QStringLiteral("Quorlan Tool"),
                                    QStringLiteral("MacroDir")),
                  QStringLiteral("/Auto/DOWNDATA"));
        // A new Program on a new store object: from here on the values come from disk.
        Program p(platform);
        LoadSettings(p);
        EXPECT_EQ(p.settings.recent[0], entry);
        EXPECT_EQ(p.settings.LastDirectory, QStringLiteral("/Data/Two  Blanks"));
        EXPECT_EQ(p.settings.MacroDir, QStringLiteral("/Auto/DOWNDATA"));
        EXPECT_EQ(p.nets[6].name, QStringLiteral("ローカル"));
        // The blanks at both ends of a caption must survive, although INI readers commonly trim
        // values.
        EXPECT_EQ(p.nets[6].columnCaption, QStringLiteral("  番号  タイトル  "));
    }
    // qgetenv gives a null array only for an unset variable, so one that was set but empty is put
    // back as empty and not removed.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(SettingsIOIniTest, AStoreThatCannotBeWrittenIsReported) {
    test::TempDir dir;
    // A regular file in the middle of the path makes creating the folder fail whatever the user's
    // rights are; a write-protected folder would not stop root.
    const QString blocked = dir.write(QStringLiteral("not-a-folder"), "x"); // a file, not a folder
    IniPlatform platform{blocked + QStringLiteral("/config")};
    Program p(platform);
    const QString error = SaveSettingsOnExit(p).error();
    EXPECT_FALSE(error.isEmpty());
    // The message has to name the file, so that the user can tell which one could not be written.
    EXPECT_TRUE(error.contains(QStringLiteral("Kestrin.ini"))) << error.toStdString();
}

} // namespace
} // namespace kestrin
