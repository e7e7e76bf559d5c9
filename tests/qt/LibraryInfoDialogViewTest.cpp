// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/LibraryInfoDialogView.h"

#include "WindowHelpers.h"
#include "catalogue/LibraryInfoDialog.h"
#include "program/Dialogs.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "ModalHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Checks the library information dialog's view against the program state behind it, then the line
// edit that follows the insert mode. The fixture fills form slot 2, makes it the current form and
// places the main window in twips. Most tests load a LibraryInfoDialog from that state and then
// build the view on it, in that order. Edits go through the widgets, and the slot is read
// afterwards to see what OK or Esc left in it.
class LibraryInfoDialogViewTest : public ::testing::Test {
protected:
    // The six numbers of mainWindow are left, top, width, height, inner width and inner height, in
    // twips; the placement worked out in the first test depends on them.
    LibraryInfoDialogViewTest() {
        p.setFrame(&frame);
        FormSlot& s = p.forms[2];
        s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
        s.net = 1;
        s.Command = QStringLiteral("FGAL/3");
        s.Msg1 = QStringLiteral("Forum");
        p.CurrentForm = 2;
        p.mainWindow = {1500, 1200, 12000, 9000, 11880, 8000};
    }

    // Members are built in this order and destroyed in reverse, so the platform and the frame
    // exist before p is handed them and outlive it.
    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(LibraryInfoDialogViewTest, ShowsTheFormAndFollowsTheDialogConvention) {
    LibraryInfoDialog d(p);
    d.load();
    LibraryInfoDialogView view(p, d);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("ライブラリ情報変更 [A.DAT]"));
    EXPECT_EQ(view.netList()->count(), 5);
    EXPECT_EQ(view.netList()->currentText(), QStringLiteral("NIFTY-Serve"));
    EXPECT_EQ(view.textBox(0)->text(), QStringLiteral("FGAL/3"));
    EXPECT_EQ(view.textBox(1)->text(), QStringLiteral("Forum"));
    EXPECT_TRUE(view.okButton()->isDefault());
    EXPECT_EQ(view.okButton()->text(), QStringLiteral("OK(&Y)"));
    EXPECT_EQ(view.cancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ(&N)"));
    EXPECT_EQ(view.addNetButton()->text(), QStringLiteral("ﾈｯﾄの追加(&A)"));
    EXPECT_FALSE(view.addNetButton()->isEnabled());
    QStringList labels;
    for (QLabel* l : view.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("メッセージ１(フォーラム名など)：")));
    EXPECT_TRUE(labels.contains(QStringLiteral("メッセージ２(ライブラリ名など)：")));

    // Built under the hourglass, which is gone once the dialog stands.
    EXPECT_GT(fake.waitCalls, 0);
    EXPECT_EQ(fake.waitDepth, 0);

    // Scaled by the 9-point font (9 / 9.75) and centred over the main window, 800 twips lower:
    // 6855 x 2280 twips by design, 6765 x 1890 inside, at 15 twips a pixel.
    EXPECT_EQ(view.font().pointSizeF(), 9.0);
    EXPECT_DOUBLE_EQ(view.scale(), 9.0 / 9.75);
    EXPECT_EQ(view.size(), QSize(416, 116));
    // The outer size in whole twips: 6855 x 9 / 9.75 = 6327.7 gives 6328, and 2280 x 9 / 9.75 =
    // 2104.6 gives 2105. The pixel size above comes from the inner measures instead.
    EXPECT_EQ(std::pair(view.designWidthScaled(), view.designHeightScaled()),
              std::pair(6328, 2105));
    // left 1500 + 11880 / 2 - 6328 / 2 = 4276 twips; top 1200 + 800 + 8000 / 2 - 2105 / 2 = 4948.
    EXPECT_EQ(view.pos(), QPoint(285, 330));
    EXPECT_EQ(view.helpContext(), 103);

    view.show();
    view.textBox(2)->setFocus();
    test::key(view.textBox(2), Qt::Key_F1);
    // Stops here when no call came, since the next lines index the list.
    ASSERT_EQ(fake.helpCalls.size(), 1u);
    EXPECT_EQ(fake.helpCalls[0].command, HelpCommand::Context);
    EXPECT_EQ(fake.helpCalls[0].context, 103);
}

// Placed over a main window near the screen's corner, the dialog still lies on the screen.
TEST_F(LibraryInfoDialogViewTest, StaysOnTheScreenOverAMainWindowNearItsEdge) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Pixels times 15 give twips. The main window is 640 x 400 pixels with its corner 100 and 80
    // pixels short of the screen's, so a dialog merely centred over it would begin past the right
    // and bottom edges.
    p.mainWindow = {
        (screen.right() - 100) * 15, (screen.bottom() - 80) * 15, 9600, 6000, 9600, 6000};
    LibraryInfoDialog d(p);
    d.load();
    LibraryInfoDialogView view(p, d);
    EXPECT_TRUE(screen.contains(QRect(view.pos(), view.size())))
        << view.pos().x() << "," << view.pos().y();
}

// Each label shows its whole text beside its box, and a long header text is shown from
// its beginning, as the user reads it.
TEST_F(LibraryInfoDialogViewTest, LabelsAreWholeAndLongTextsShowTheirStart) {
    p.forms[2].Msg1 =
        QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL");
    LibraryInfoDialog d(p);
    d.load();
    LibraryInfoDialogView view(p, d);
    view.show();
    for (QLabel* l : view.findChildren<QLabel*>()) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        // Only a box on the same row counts: the two vertical ranges have to overlap before the
        // label's right edge is held against the box's left edge.
        for (int i = 0; i < 3; ++i)
            if (l->geometry().top() < view.textBox(i)->geometry().bottom() &&
                view.textBox(i)->geometry().top() < l->geometry().bottom())
                EXPECT_LE(l->geometry().right(), view.textBox(i)->geometry().left());
    }
    for (int i = 0; i < 3; ++i) {
        // QLineEdit::setText leaves the caret at the end, which scrolls a long text to its tail;
        // with the caret at 0 the beginning is in view.
        EXPECT_EQ(view.textBox(i)->cursorPosition(), 0);
        EXPECT_LE(view.textBox(i)->geometry().right(), view.width());
    }
}

TEST_F(LibraryInfoDialogViewTest, ChoosingANetAndTypingThenOkChangesTheFile) {
    LibraryInfoDialog d(p);
    d.load();
    LibraryInfoDialogView view(p, d);
    view.show();
    view.netList()->setCurrentIndex(3); // ゆいNET
    view.textBox(0)->clear();
    test::type(view.textBox(0), QStringLiteral(" yui/5 "));
    view.textBox(1)->clear();
    test::type(view.textBox(1), QStringLiteral("ゆいフォーラム"));
    test::type(view.textBox(2), QStringLiteral("ﾗｲﾌﾞﾗﾘ"));
    view.okButton()->click();

    const FormSlot& s = p.forms[2];
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Accepted);
    // Networks are numbered from 1 and the list from 0, so row 3 is stored as net 4.
    EXPECT_EQ(s.net, 4);
    // Typed as " yui/5 ": the blanks at both ends are dropped and the letters made capital.
    EXPECT_EQ(s.Command, QStringLiteral("YUI/5"));
    EXPECT_EQ(s.Msg1, QStringLiteral("ゆいフォーラム"));
    EXPECT_EQ(s.Msg2, QStringLiteral("ﾗｲﾌﾞﾗﾘ"));
    // The caption joins the new network to the old file part, and the star marks the change.
    EXPECT_EQ(s.windowCaption(), QStringLiteral("*ゆいNET [A.DAT]"));
    EXPECT_TRUE(p.NetSetDone);
}

TEST_F(LibraryInfoDialogViewTest, EscInATextBoxCancelsTheModalDialog) {
    bool closedByEsc = false;
    // Has to be set before LibraryInfoCommand, which returns only after the modal dialog is
    // closed. A failed ASSERT in here leaves just this lambda; closedByEsc then stays false and
    // fails the check further down.
    test::onNextModal([&](QWidget* modal) {
        auto* view = qobject_cast<LibraryInfoDialogView*>(modal);
        ASSERT_NE(view, nullptr);
        // A text and the network are changed first, so that the untouched slot below proves that
        // Esc drops the edits.
        test::type(view->textBox(1), QStringLiteral("x"));
        view->netList()->setCurrentIndex(1);
        test::key(view->textBox(1), Qt::Key_Escape);
        closedByEsc = !view->isVisible();
    });
    frame.onNetSet = [&](LibraryInfoDialog& d) {
        runDialogView<LibraryInfoDialogView>(p, d, nullptr);
    };
    LibraryInfoCommand(p);
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(frame.netSetDialogs, 1);
    const FormSlot& s = p.forms[2];
    EXPECT_EQ(s.net, 1);
    EXPECT_EQ(s.Msg1, QStringLiteral("Forum"));
    EXPECT_FALSE(s.changed);
    EXPECT_FALSE(p.NetSetDone);
}

// A search result sits in slot -3 here. Its command box is empty and greyed, while the network is
// still selected: net 2 is row 1.
TEST_F(LibraryInfoDialogViewTest, ResultWindowHasNoCommandToEdit) {
    FormSlot& r = p.forms[-3];
    r.caption = QStringLiteral("PC-VAN [検索結果]");
    r.net = 2;
    p.CurrentForm = -3;
    LibraryInfoDialog d(p);
    d.load();
    LibraryInfoDialogView view(p, d);
    EXPECT_FALSE(view.textBox(0)->isEnabled());
    EXPECT_TRUE(view.textBox(0)->text().isEmpty());
    EXPECT_EQ(view.netList()->currentIndex(), 1);
}

TEST(InsertModeLineEditTest, OverwriteModeReplacesTheCharacterRightOfTheCaret) {
    test::TempDir dir;
    test::FakePlatform fake;
    Program p(fake);
    // The box takes the mode from p.status and changes it there when Insert is pressed, so the
    // test sets and checks it in p.
    InsertModeLineEdit box(p);

    struct Case {
        const char16_t* text;
        int caret;
        int selStart, selLength; // selLength 0: no selection
        const char16_t* typed;
        const char16_t* expected;
        int expectedCaret;
    };
    const Case cases[] = {
        {u"abcd", 1, 0, 0, u"X", u"aXcd", 2},
        {u"abcd", 4, 0, 0, u"X", u"abcdX", 5}, // at the end: appended
        {u"abcd", 0, 0, 0, u"XYZ", u"XYZd", 3},
        {u"abcd", 0, 1, 2, u"Y", u"aY", 2}, // selection deleted, then "d" replaced
        {u"あいう", 1, 0, 0, u"ア", u"あアう", 2},
        {u"", 0, 0, 0, u"ｱ", u"ｱ", 1},
    };
    p.status.InsertMode = false;
    for (const Case& c : cases) {
        box.setText(QString::fromUtf16(c.text));
        // With start 1 and length 2, "bc" is selected in "abcd"; typing Y first leaves "ad" with
        // the caret at 1, then puts Y over the d.
        if (c.selLength > 0)
            box.setSelection(c.selStart, c.selLength);
        else
            box.setCursorPosition(c.caret);
        test::type(&box, QString::fromUtf16(c.typed));
        EXPECT_EQ(box.text(), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(box.cursorPosition(), c.expectedCaret)
            << QString::fromUtf16(c.text).toStdString();
    }

    // Backspace still deletes to the left in overwrite mode.
    box.setText(QStringLiteral("abc"));
    box.setCursorPosition(2);
    test::key(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("ac"));

    // Insert without modifiers switches the mode; with Shift it does not.
    test::key(&box, Qt::Key_Insert);
    EXPECT_TRUE(p.status.InsertMode);
    test::key(&box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(p.status.InsertMode);
    box.setText(QStringLiteral("abcd"));
    box.setCursorPosition(1);
    test::type(&box, QStringLiteral("X"));
    EXPECT_EQ(box.text(), QStringLiteral("aXbcd"));
    // Back to overwrite mode, so Enter below is tried where a typed character would replace the b.
    test::key(&box, Qt::Key_Insert);
    EXPECT_FALSE(p.status.InsertMode);

    // Enter inserts nothing.
    test::key(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), QStringLiteral("aXbcd"));
}

} // namespace
} // namespace kestrin
