// SPDX-License-Identifier: GPL-3.0-or-later
// The output-folder chooser's view: what OK returns, hidden folders, how it opens.
#include "qt/views/DirDialogView.h"

#include "marks/DirDialog.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class DirDialogViewTest : public ::testing::Test {
protected:
    DirDialogViewTest() {
        p.setFrame(&frame);
        QDir().mkpath(dir.file(QStringLiteral("data/out")));
        QDir().mkpath(dir.file(QStringLiteral("data/.cache")));
        QDir().mkpath(dir.file(QStringLiteral(".local/share/kestrin/DOWNDATA")));
    }

    // The chooser opened on a folder, once its tree has been read that far.
    std::unique_ptr<DirDialogView> open(DirDialog& d, const QString& folder) {
        p.browseFolder = folder;
        d.mountedRoots = [] { return QStringList{QStringLiteral("/srv")}; };
        d.load();
        auto view = std::make_unique<DirDialogView>(p, d);
        view->show();
        model = qobject_cast<QFileSystemModel*>(view->folderList()->model());
        const QModelIndex at = model->index(folder);
        EXPECT_TRUE(at.isValid());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->folderList()->currentIndex() == at; }));
        return view;
    }

    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
    QFileSystemModel* model = nullptr;
};

// With the label on data and its subfolder out only highlighted, OK returns data; Enter or a
// double-click opens the highlighted folder.
TEST_F(DirDialogViewTest, OkReturnsTheFolderTheLabelShows) {
    const QString data = dir.file(QStringLiteral("data"));
    const QString out = dir.file(QStringLiteral("data/out"));
    DirDialog d(p);
    auto view = open(d, data);
    EXPECT_EQ(view->driveList()->itemText(0), QStringLiteral("/"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(data)) == 1; }));
    key(view->folderList(), Qt::Key_Down);
    ASSERT_EQ(view->highlighted(), out);
    EXPECT_EQ(view->pathLabel()->text(), data);
    view->okButton()->click();
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(d.result, data);

    DirDialog again(p);
    auto second = open(again, data);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(data)) == 1; }));
    Q_EMIT second->folderList()->doubleClicked(model->index(out));
    EXPECT_EQ(second->pathLabel()->text(), out);
    EXPECT_FALSE(again.ended());
    second->okButton()->click();
    EXPECT_EQ(again.result, out);
}

TEST_F(DirDialogViewTest, HiddenFoldersShowInsideOneAndThroughTheBox) {
    const QString data = dir.file(QStringLiteral("data"));
    DirDialog d(p);
    auto view = open(d, data);
    EXPECT_EQ(view->hiddenBox()->text(), QStringLiteral("隠しﾃﾞｨﾚｸﾄﾘを表示(&H)"));
    EXPECT_FALSE(view->hiddenBox()->isChecked());
    EXPECT_TRUE(view->hiddenBox()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(data)) == 1; }));
    view->hiddenBox()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(data)) == 2; }));
    EXPECT_TRUE(model->index(dir.file(QStringLiteral("data/.cache"))).isValid());
    EXPECT_EQ(view->highlighted(), data) << "the open folder stays highlighted";

    // Opened inside a hidden folder, as the program's own download folder is: shown at once,
    // highlighted and its parents expanded; the box is ticked and cannot be changed there.
    const QString lists = dir.file(QStringLiteral(".local/share/kestrin/DOWNDATA"));
    DirDialog inside(p);
    auto second = open(inside, lists);
    EXPECT_TRUE(second->hiddenBox()->isChecked());
    EXPECT_FALSE(second->hiddenBox()->isEnabled());
    const QModelIndex at = model->index(lists);
    EXPECT_EQ(second->folderList()->currentIndex(), at);
    for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(second->folderList()->isExpanded(up)) << model->filePath(up).toStdString();
    // In view: its row within the list's height, its name starting inside the list.
    auto inView = [&] {
        const QRect row = second->folderList()->visualRect(at);
        const QRect shown = second->folderList()->viewport()->rect();
        return row.top() >= shown.top() && row.bottom() <= shown.bottom() &&
               row.left() >= shown.left() && row.left() < shown.right();
    };
    EXPECT_TRUE(QTest::qWaitFor(inView)) << "row " << second->folderList()->visualRect(at).top()
                                         << " " << second->folderList()->visualRect(at).left()
                                         << " of " << second->folderList()->viewport()->width()
                                         << "x" << second->folderList()->viewport()->height();
    key(second->folderList(), Qt::Key_Return);
    EXPECT_EQ(inside.result, lists);
}

TEST_F(DirDialogViewTest, TheTreeShowsANameOfThirtyCharacters) {
    const QString name = QStringLiteral("configuration-backup-2026-0101");
    ASSERT_EQ(name.size(), 30);
    QDir().mkpath(dir.file(QStringLiteral("data/") + name));
    const QString data = dir.file(QStringLiteral("data"));
    DirDialog d(p);
    auto view = open(d, data);
    QTreeView* tree = view->folderList();
    const QModelIndex row = model->index(dir.file(QStringLiteral("data/") + name));
    ASSERT_TRUE(row.isValid());
    const QFontMetrics fm(tree->font());
    // Wide enough for the name four levels in.
    EXPECT_GE(tree->viewport()->width(), fm.horizontalAdvance(name) + 4 * tree->indentation());
    EXPECT_GE(tree->viewport()->height(), 8 * fm.height());
    // Nothing is cut: a name wider than the column makes the column wider, not "con…".
    EXPECT_GE(tree->columnWidth(0), tree->visualRect(row).left() + fm.horizontalAdvance(name) -
                                        tree->visualRect(row.parent()).left());
    for (QWidget* w : {static_cast<QWidget*>(tree), static_cast<QWidget*>(view->driveList()),
                       static_cast<QWidget*>(view->hiddenBox())})
        EXPECT_LE(w->geometry().right(), view->okButton()->x());
    EXPECT_LE(view->driveList()->geometry().bottom(), view->height());
}

} // namespace
} // namespace kestrin
