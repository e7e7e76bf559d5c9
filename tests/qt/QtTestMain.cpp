// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tests share one QApplication on the offscreen platform.
#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

// Picks the offscreen platform unless QT_QPA_PLATFORM already has a value, which must happen
// before QApplication reads it. GoogleTest takes its own flags out of argv first, and the font
// substitutes are in place before any test runs.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    return RUN_ALL_TESTS();
}
