// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog's sample shows what OK gives: bold, italic and the colour as well, in
// Japanese; its boxes and its style list follow each other.
#include "qt/platform/FontChoiceDialog.h"

#include "support/FakePlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QSizeGrip>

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

// The sample shows Japanese, in the chosen face, whatever writing system the toolkit's list
// names; the dialog within the dialog has no size grip of its own in the middle.
TEST(FontDialogSampleTest, TheSampleIsJapaneseWhateverTheScriptListSays) {
    test::FakePlatform fake;
    FontDialogRequest r;
    r.font = {QStringLiteral("IPAGothic"), 12};
    FontChoiceDialog d(fake, r);
    d.show();
    QLineEdit* sample = d.sample();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->text(), QStringLiteral("Aa あア亜 ｱｲｳ 123"));
    const QList<QComboBox*> lists = d.fontDialog()->findChildren<QComboBox*>();
    ASSERT_FALSE(lists.isEmpty());
    QComboBox* scripts = lists.front();
    ASSERT_GT(scripts->count(), 1);
    for (int i : {1, scripts->count() - 1, 0}) {
        scripts->setCurrentIndex(i);
        EXPECT_EQ(sample->text(), QStringLiteral("Aa あア亜 ｱｲｳ 123")) << i;
    }
    for (QSizeGrip* grip : d.findChildren<QSizeGrip*>())
        EXPECT_FALSE(grip->isVisible());
}

// 太字 and 斜体 choose the face's bold and italic styles in the list, and a style chosen in the
// list sets both boxes, either way round.
TEST(FontDialogSampleTest, TheStyleListAndTheBoxesFollowEachOther) {
    const QString face = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(QFontDatabase::families().contains(face))
        << "scripts/setup installs fonts-dejavu-core";
    test::FakePlatform fake;
    FontDialogRequest r;
    r.font = {face, 12};
    FontChoiceDialog d(fake, r);
    d.show();
    const QList<QListView*> lists = d.fontDialog()->findChildren<QListView*>();
    ASSERT_GE(lists.size(), 2);
    QListView* styles = lists[1];
    const auto shownStyle = [&] { return styles->currentIndex().data().toString(); };
    const auto pick = [&](const QString& style) {
        const QModelIndexList hit = styles->model()->match(
            styles->model()->index(0, 0), Qt::DisplayRole, style, 1, Qt::MatchExactly);
        ASSERT_EQ(hit.size(), 1) << style.toStdString();
        styles->setCurrentIndex(hit.front());
    };
    EXPECT_EQ(shownStyle(), QStringLiteral("Book"));

    d.boldBox()->setChecked(true);
    EXPECT_EQ(shownStyle(), QStringLiteral("Bold"));
    d.italicBox()->setChecked(true);
    EXPECT_EQ(shownStyle(), QStringLiteral("Bold Oblique"));
    d.boldBox()->setChecked(false);
    EXPECT_EQ(shownStyle(), QStringLiteral("Oblique"));
    d.italicBox()->setChecked(false);
    EXPECT_EQ(shownStyle(), QStringLiteral("Book"));

    pick(QStringLiteral("Bold Oblique"));
    EXPECT_TRUE(d.boldBox()->isChecked());
    EXPECT_TRUE(d.italicBox()->isChecked());
    pick(QStringLiteral("Bold"));
    EXPECT_TRUE(d.boldBox()->isChecked());
    EXPECT_FALSE(d.italicBox()->isChecked());
    pick(QStringLiteral("Book"));
    EXPECT_FALSE(d.boldBox()->isChecked());
    EXPECT_FALSE(d.italicBox()->isChecked());
    const FontSetting s = d.chosen();
    EXPECT_FALSE(s.bold);
    EXPECT_FALSE(s.italic);
}

} // namespace
} // namespace kestrin
