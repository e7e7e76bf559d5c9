// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "platform/IniSettingsStore.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class IniPlatform : public test::FakePlatform {
public:
    explicit IniPlatform(const QString& dir) : ini(dir) {}
    SettingsStore& settings() override { return ini; }
    IniSettingsStore ini;
};

// A second start hands its file over through the settings file. When that file is read-only
// nothing can be handed over: the start says so once and runs as a copy of its own, with the
// file open, instead of ending with the file given to nobody.
TEST(StartupReadOnlySettings, ASecondStartThatCannotHandItsFileOverRunsAsItsOwnCopy) {
    test::TempDir dir;
    const QByteArray settings = "[Settei]\nTitleLogo=1\n";
    const QString ini = dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), settings);
    QFile::setPermissions(ini,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString catalogue =
        dir.writeLines(QStringLiteral("a.dat"),
                       {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
                        QStringLiteral("   1  GBB01234 96/11/27  869017  290 A")});
    IniPlatform fake(dir.file(QStringLiteral("config")));
    fake.otherCopyRunning = true;
    test::FakeFrame frame;
    Program p{fake, &frame};
    p.commandLine = catalogue;
    Startup startup(p);
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    EXPECT_FALSE(startup.handoverWatchRunning()) << "the other copy watches";
    fake.fireTimers(1);
    EXPECT_TRUE(p.forms[1].inUse());
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_TRUE(fake.shown[0].box.text.contains(ini)) << fake.shown[0].box.text.toStdString();
    EXPECT_TRUE(fake.shown[0].box.text.contains(QStringLiteral("読み取り専用")));
    EXPECT_EQ(dir.read(ini), settings);
}

} // namespace
} // namespace kestrin
