// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A test's folder points the program's home and settings folder into itself only while it
// lives: the values from before come back, also an unset one, also for folders inside others.
TEST(TestFolder, GivesBackTheHomeAndSettingsFoldersItReplaced) {
    const QByteArray home = qgetenv("KESTRIN_HOME");
    const bool homeSet = qEnvironmentVariableIsSet("KESTRIN_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const bool configSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qunsetenv("KESTRIN_HOME");
    qputenv("XDG_CONFIG_HOME", "/before/config");
    {
        kestrin::test::TempDir outer;
        EXPECT_EQ(qgetenv("KESTRIN_HOME"), outer.path().toUtf8() + "/home");
        {
            kestrin::test::TempDir inner;
            EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), inner.path().toUtf8() + "/config");
        }
        EXPECT_EQ(qgetenv("KESTRIN_HOME"), outer.path().toUtf8() + "/home");
        EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), outer.path().toUtf8() + "/config");
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("KESTRIN_HOME"));
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), QByteArray("/before/config"));
    if (homeSet)
        qputenv("KESTRIN_HOME", home);
    if (configSet)
        qputenv("XDG_CONFIG_HOME", config);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
