// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar dialog's lists: what counts as their selection, and their width.
#include "qt/views/ToolbarDialogView.h"

#include "prefs/ToolbarDialog.h"
#include "program/Program.h"
#include "program/ToolbarButtons.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class ToolbarDialogViewTest : public ::testing::Test {
protected:
    ToolbarDialogViewTest() {
        p.setFrame(&frame);
        p.settings.ToolbarLayout = {14, 98, 0, 99}; // 終了, a gap, 開く
    }
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

// Tabbing into a list (or its access key) makes a row current without highlighting it: the
// list still has no selection, so a shown button goes to the end of List1.
TEST_F(ToolbarDialogViewTest, AFocusedListWithoutAHighlightHasNoSelection) {
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ShortcutFocusReason}) {
        SCOPED_TRACE(reason);
        ToolbarDialog d(p);
        d.load();
        ToolbarDialogView view(p, d);
        view.show();
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(view.shownList(), &in);
        ASSERT_TRUE(view.shownList()->currentIndex().isValid()) << "the list has a current row";
        EXPECT_TRUE(view.shownList()->selectedItems().isEmpty());
        EXPECT_EQ(d.list1Selected, -1);

        view.hiddenList()->setCurrentRow(0); // a click: current and highlighted
        const QString shown = view.hiddenList()->item(0)->text();
        const int button = d.list2Buttons[0];
        EXPECT_EQ(d.list2Selected, 0);
        view.editButton(1)->click(); // ←(&L)
        ASSERT_EQ(view.shownList()->count(), 4);
        EXPECT_EQ(view.shownList()->item(3)->text(), shown);
        EXPECT_EQ(view.shownList()->item(0)->text(), QStringLiteral("終了"));
        EXPECT_EQ(d.layout[3], button);
        EXPECT_EQ(d.layout[4], 99);
    }
}

TEST_F(ToolbarDialogViewTest, AHighlightedRowIsTheSelectionAndClearingItLeavesNone) {
    ToolbarDialog d(p);
    d.load();
    ToolbarDialogView view(p, d);
    view.show();
    view.shownList()->setCurrentRow(2);
    EXPECT_EQ(d.list1Selected, 2);
    view.shownList()->clearSelection(); // Ctrl+click on the highlighted row
    EXPECT_EQ(d.list1Selected, -1);
    view.editButton(0)->click(); // →(&R) with nothing selected does nothing
    EXPECT_EQ(view.shownList()->count(), 3);
    EXPECT_FALSE(view.okButton()->isEnabled());
}

TEST_F(ToolbarDialogViewTest, ListsAreWideEnoughForTheLongestButtonName) {
    p.menu.buttonNames[9] = QStringLiteral("&1 KESTRIN-SAMPLE.DAT");
    ToolbarDialog d(p);
    d.load();
    ToolbarDialogView view(p, d);
    view.show();
    const QFontMetrics fm(view.shownList()->font());
    int longest = 0;
    for (const QString& name : p.menu.buttonNames)
        longest = std::max(longest, fm.horizontalAdvance(withoutMnemonic(name)));
    ASSERT_GE(longest, fm.horizontalAdvance(QStringLiteral("データ変更(ゆいNETの999)")));
    for (QListWidget* list : {view.shownList(), view.hiddenList()}) {
        EXPECT_GE(list->viewport()->width(), longest);
        EXPECT_LE(list->geometry().right(), view.width());
    }
    // The lists stand side by side with the editing buttons between them, OK and Cancel
    // under List2.
    EXPECT_LT(view.shownList()->geometry().right(), view.editButton(0)->x());
    EXPECT_LT(view.editButton(0)->geometry().right(), view.hiddenList()->x());
    EXPECT_NEAR(view.cancelButton()->geometry().right(), view.hiddenList()->geometry().right(), 1);
    EXPECT_LE(view.cancelButton()->geometry().bottom(), view.height());

    // A name longer than the screen allows scrolls sideways instead of widening the dialog
    // past it.
    p.menu.buttonNames[9] = QStringLiteral("&1 ") + QString(300, u'W') + QStringLiteral(".dat");
    ToolbarDialog wide(p);
    wide.load();
    ToolbarDialogView wideView(p, wide);
    EXPECT_LE(wideView.width(), QApplication::primaryScreen()->availableGeometry().width());
}

} // namespace
} // namespace kestrin
