// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/DirDialogView.h"
#include "qt/views/MacroDialogView.h"
#include "qt/views/MarkDialogView.h"

#include "marks/DirDialog.h"
#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Drives the views of the mark, macro and directory dialogs as a user would, with clicks, typed
// paths and key events, and checks what reaches the dialog objects and the program. The fixture
// fills form 1 with three entries, one newly marked, one already marked and one unmarked, from
// which the counts in the captions follow. Each dialog is loaded before its view is built on it,
// and the view passes the user's actions on to that dialog, which holds the outcome.
class MarksViewsTest : public ::testing::Test {
protected:
    MarksViewsTest() {
        p.setFrame(&frame);
        p.settings.soundOn = false;
        FormSlot& s = p.forms[1];
        s.caption = QStringLiteral("東京BBS [CG.DAT]");
        s.net = 5;
        s.Command = QStringLiteral("CG");
        p.forms.appendEntry(1, QStringLiteral("･1205 a"), MarkState::NewMark);
        p.forms.appendEntry(1, QStringLiteral("･1204 b"), MarkState::ExistingMark);
        p.forms.appendEntry(1, QStringLiteral("･1203 c"));
        // The form is filled directly instead of being opened from a file, so the count of open
        // data and the current form are set by hand to match it.
        ++p.forms.OpenDataCount;
        p.CurrentForm = 1;
    }
    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(MarksViewsTest, MarkViewShowsTheCountsAndAppliesTheChosenChange) {
    MarkDialog d(p);
    d.load();
    MarkDialogView view(p, d);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("マーク変更"));
    EXPECT_EQ(view.fromOption(2)->text(), QStringLiteral("新規マーク (1個)"));
    EXPECT_TRUE(view.fromOption(1)->isChecked());
    EXPECT_TRUE(view.toOption(0)->isChecked());
    EXPECT_FALSE(view.toOption(1)->isEnabled());
    EXPECT_TRUE(view.scopeOption(1)->isChecked());
    // The new-mark options are red, the existing-mark ones blue.
    EXPECT_EQ(view.fromOption(2)->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(255, 0, 0));
    EXPECT_EQ(view.toOption(1)->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(0, 0, 255));

    // The target equal to the source is the disabled one: target 1 at the start, target 2 once new
    // marks are the source.
    view.fromOption(2)->click();
    EXPECT_TRUE(view.toOption(0)->isChecked());
    EXPECT_FALSE(view.toOption(2)->isEnabled());
    view.toOption(1)->click();
    // The caption foretells the result: the one existing mark plus the one new mark that will join
    // it make 2. OK then leaves 0 new and 2 existing marks on the form.
    EXPECT_EQ(view.toOption(1)->text(), QStringLiteral("既在マーク (2個)"));
    view.okButton()->click();
    EXPECT_TRUE(d.accepted());
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(p.forms[1].newMarks, 0);
    EXPECT_EQ(p.forms[1].existingMarks, 2);
}

TEST_F(MarksViewsTest, MacroViewFollowsTheLogicAndEscCancels) {
    p.settings.MacroDir = dir.path();
    MacroDialog d(p);
    d.load(QDate(1996, 3, 31));
    MacroDialogView view(p, d);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ(AUTOMATE用)作成"));
    // Boxes count from 0 while nets count from 1, so the form's net 5 is box 4. The 1 in the
    // caption is the single new mark on that form.
    EXPECT_EQ(view.netBox(4)->text(), QStringLiteral("東京BBS (1個)"));
    EXPECT_TRUE(view.netBox(4)->isChecked());
    EXPECT_FALSE(view.netBox(0)->isEnabled());
    EXPECT_FALSE(view.fileBox(0)->isEnabled());
    EXPECT_EQ(view.fileBox(4)->text(), QStringLiteral("TK960331.DAT"));
    EXPECT_EQ(view.dirBox()->text(), dir.path());
    EXPECT_TRUE(view.okButton()->isEnabled());
    view.dirBox()->setText(QStringLiteral("relative"));
    EXPECT_FALSE(view.okButton()->isEnabled());
    // The trailing slash is accepted, but the dialog keeps the folder without it, as the check of
    // d.dir shows.
    view.dirBox()->setText(dir.path() + u'/');
    view.okButton()->click();
    EXPECT_TRUE(d.written);
    EXPECT_EQ(d.dir, dir.path());
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("TK960331.DAT"))));

    MacroDialog again(p);
    again.load();
    MacroDialogView second(p, again);
    second.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape goes to a file box and not to the view itself, so the key has to work from a child
    // widget too.
    QApplication::sendEvent(second.fileBox(4), &esc);
    EXPECT_TRUE(again.ended());
    EXPECT_FALSE(again.accepted());
}

TEST_F(MarksViewsTest, DirViewShowsThePathAndEnterOnItAccepts) {
    QDir().mkpath(dir.file(QStringLiteral("a/b")));
    p.browseFolder = dir.file(QStringLiteral("a"));
    DirDialog d(p);
    d.load();
    DirDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘ"));
    EXPECT_EQ(view.pathLabel()->text(), dir.file(QStringLiteral("a")));
    EXPECT_EQ(view.highlighted(), dir.file(QStringLiteral("a")));
    EXPECT_GE(view.driveList()->count(), 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter on the folder that is already the dialog's path ends the dialog with that folder as
    // the result. On another highlighted folder it only moves the path there, as the next test
    // checks.
    QApplication::sendEvent(view.folderList(), &enter);
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(d.result, dir.file(QStringLiteral("a")));

    DirDialog cancelled(p);
    cancelled.load();
    DirDialogView other(p, cancelled);
    other.cancelButton()->click();
    EXPECT_TRUE(cancelled.ended());
    EXPECT_TRUE(cancelled.result.isEmpty());
}

// Also for a folder deep enough to be indented past the box's width: keyboard selection there
// once lost the highlight.
TEST_F(MarksViewsTest, DirViewKeepsTheFolderTheUserMovedToWhileTheTreeIsStillRead) {
    for (const char* at : {"a", "one/two/three/four/five/six/seven/eight/a"}) {
        SCOPED_TRACE(at);
        const QString a = dir.file(QString::fromUtf8(at));
        QDir().mkpath(a + QStringLiteral("/b"));
        QDir().mkpath(a + QStringLiteral("/c"));
        p.browseFolder = a;
        DirDialog d(p);
        d.load();
        DirDialogView view(p, d);
        view.show();
        auto* model = qobject_cast<QFileSystemModel*>(view.folderList()->model());
        ASSERT_NE(model, nullptr);
        // QFileSystemModel reads folders in the background, so the test waits until the view has
        // settled on the start folder and both its children, b and c, are known. Without that the
        // Down key could find nothing below the folder to move to.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view.folderList()->currentIndex() == model->index(d.path); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(d.path)) == 2; }));

        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view.folderList(), &down);
        ASSERT_EQ(view.highlighted(), a + QStringLiteral("/b"));
        // The model goes on reading folders after the user has moved.
        Q_EMIT model->directoryLoaded(a);
        EXPECT_EQ(view.highlighted(), a + QStringLiteral("/b"));

        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view.folderList(), &enter);
        // The highlight was on b while the path was still a, so this Enter opens b and the dialog
        // stays up.
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.path, a + QStringLiteral("/b"));
    }
}

} // namespace
} // namespace kestrin
