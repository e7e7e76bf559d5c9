/*
 * Checks that the test program really runs without a screen.
 */
#include <QApplication>

#include <gtest/gtest.h>

TEST(QtSmoke, RunsOnTheOffscreenPlatform) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
