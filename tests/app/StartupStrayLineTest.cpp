// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "platform/IniSettingsStore.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class IniPlatform : public test::FakePlatform {
public:
    explicit IniPlatform(const QString& dir) : ini(dir) {}
    SettingsStore& settings() override { return ini; }
    IniSettingsStore ini;
};

// A typo in the settings file costs only its own line: the rest is read, and the start says
// which line once.
TEST(StartupStrayLine, IsToldOnceByItsNumberAndTheOtherSettingsHold) {
    test::TempDir dir;
    dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"),
              "[Settei]\nTitleLogo=1\nBackFile 1\nSaveChange=1\n");
    IniPlatform fake(dir.file(QStringLiteral("config")));
    test::FakeFrame frame;
    Program p{fake, &frame};
    Startup startup(p);
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    // Running the one-second timer as well gives a repeated message the chance to appear before
    // the count.
    fake.fireTimers(1000);
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_TRUE(fake.shown[0].box.text.contains(QStringLiteral("3行目")))
        << fake.shown[0].box.text.toStdString();
    EXPECT_TRUE(p.settings.options.TitleLogo);
    EXPECT_TRUE(p.settings.options.SaveChange);
    EXPECT_FALSE(p.settings.options.BackFile);
    // The start must leave the broken line in place, so that the user can still mend it.
    EXPECT_TRUE(dir.read(QStringLiteral("config/Kestrin/Kestrin.ini")).contains("\nBackFile 1\n"));
}

} // namespace
} // namespace kestrin
