// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniSettingsStore.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// A copy killed while writing the settings file leaves the file whole (a temporary file is
// renamed over it) and that temporary file behind; the next write clears such leftovers.
TEST(IniKilledWrite, TheNextWriteRemovesTemporaryFilesAKilledCopyLeft) {
    test::TempDir dir;
    dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), "[Settei]\nSoundVis=1\n");
    dir.write(QStringLiteral("config/Kestrin/.Kestrin.ini.a1B2c3"), "[Settei]\nSoundVis=");
    dir.write(QStringLiteral("config/Kestrin/.Kestrin.ini.zzzzzz"), "");
    dir.write(QStringLiteral("config/Kestrin/.Kestrin.ini.keep"), "not ours");
    dir.write(QStringLiteral("config/Kestrin/Kestrin.ini.bad"), "kept");
    {
        IniSettingsStore store(dir.file(QStringLiteral("config")));
        store.write(QStringLiteral("Kestrin"), QStringLiteral("Settei"), QStringLiteral("SoundVis"),
                    QStringLiteral("0"));
        store.sync();
        ASSERT_EQ(store.syncError(), QString());
    }
    const QStringList left =
        QDir(dir.file(QStringLiteral("config/Kestrin"))).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList({".Kestrin.ini.keep", "Kestrin.ini", "Kestrin.ini.bad"}));
    EXPECT_EQ(dir.read(QStringLiteral("config/Kestrin/Kestrin.ini")),
              QByteArray("[Settei]\nSoundVis=0\n"));
}

} // namespace
} // namespace kestrin
