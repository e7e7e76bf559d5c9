// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog's sample shows what OK gives: bold, italic and the colour as well.
#include "qt/platform/FontChoiceDialog.h"

#include "support/FakePlatform.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(FontDialogSampleTest, TheSampleFollowsBoldItalicAndTheColour) {
    test::FakePlatform fake;
    FontDialogRequest r;
    r.font = {QStringLiteral("IPAGothic"), 12};
    r.font.color = 0x0000FF; // red, &H000000FF&
    r.helpContext = 7;
    FontChoiceDialog d(fake, r);
    d.show();
    QLineEdit* sample = d.sample();
    ASSERT_NE(sample, nullptr);
    ASSERT_FALSE(sample->isReadOnly() && sample->text().isEmpty());
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_FALSE(QFontInfo(sample->font()).bold());

    d.boldBox()->setChecked(true);
    EXPECT_TRUE(QFontInfo(sample->font()).bold());
    EXPECT_FALSE(QFontInfo(sample->font()).italic());
    d.italicBox()->setChecked(true);
    EXPECT_TRUE(QFontInfo(sample->font()).italic());
    d.setColour(QColor(0, 128, 0));
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(0, 128, 0));

    // Another size in the dialog keeps the boxes' styles on the sample; OK gives them too.
    QFont bigger = d.fontDialog()->currentFont();
    bigger.setPointSize(20);
    d.fontDialog()->setCurrentFont(bigger);
    EXPECT_TRUE(QFontInfo(sample->font()).bold());
    EXPECT_TRUE(QFontInfo(sample->font()).italic());
    EXPECT_EQ(QFontInfo(sample->font()).pointSize(), 20);
    const FontSetting s = d.chosen();
    EXPECT_TRUE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_EQ(s.size, 20);

    d.boldBox()->setChecked(false);
    EXPECT_FALSE(QFontInfo(sample->font()).bold());
}

} // namespace
} // namespace kestrin
