// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/DirDialog.h"

#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Works the folder chooser without a window: each test loads a DirDialog on the fixture's Program,
// calls the handlers a user's actions would reach and reads the dialog's public state. The fake
// platform records the messages shown, and the fake frame lets a test answer a dialog through its
// onDir callback. The folder to start in lives in the Program, not in the dialog, so a test can
// set it beforehand or find it again in a second dialog. The folders a/b and a/c are made anew for
// each test.
class DirDialogTest : public ::testing::Test {
protected:
    DirDialogTest() {
        p.setFrame(&frame);
        QDir().mkpath(dir.file(QStringLiteral("a/b")));
        QDir().mkpath(dir.file(QStringLiteral("a/c")));
    }
    // The order matters: p is built from fake, so it comes after it, and it is destroyed before
    // the platform and the frame it was given.
    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(DirDialogTest, StartsInTheCurrentFolderThenWhereTheLastBrowseEnded) {
    const QString cwd = QDir::currentPath();
    DirDialog d(p);
    d.load();
    EXPECT_EQ(d.path, QDir::cleanPath(cwd));
    EXPECT_TRUE(d.result.isEmpty());
    EXPECT_FALSE(d.drives.isEmpty());
    ASSERT_GE(d.drive, 0);
    d.onDirChanged(dir.file(QStringLiteral("a")));
    // subfolders() gives names in order, not paths.
    EXPECT_EQ(d.subfolders(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    d.onCancel();
    EXPECT_TRUE(d.result.isEmpty());
    EXPECT_EQ(QDir::currentPath(), cwd); // the process never moves

    // Cancel gives no result but still leaves the last browsed folder in the Program, and the next
    // dialog opens there.
    DirDialog again(p);
    again.load();
    EXPECT_EQ(again.path, dir.file(QStringLiteral("a")));
}

TEST_F(DirDialogTest, EnterOpensAHighlightedFolderAndAcceptsTheCurrentOne) {
    DirDialog d(p);
    d.load();
    d.onDirChanged(dir.file(QStringLiteral("a")));
    // The current folder is a, so Enter on a/b only opens it. The second call names the folder
    // that is now current, and that accepts it and ends the dialog.
    d.onEnter(dir.file(QStringLiteral("a/b")));
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.path, dir.file(QStringLiteral("a/b")));
    d.onEnter(dir.file(QStringLiteral("a/b")));
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(d.result, dir.file(QStringLiteral("a/b"))); // the case is kept
}

TEST_F(DirDialogTest, ADriveGoesToItsRootAndChooseOutputFolderAnswersThroughTheFrame) {
    DirDialog d(p);
    d.load();
    const int root = int(d.drives.indexOf(QStringLiteral("/")));
    ASSERT_GE(root, 0);
    d.onDriveChanged(root);
    EXPECT_EQ(d.path, QStringLiteral("/"));

    // No onDir callback is set yet. A cancelled choice tests as false, which keeps it apart from a
    // chosen path.
    EXPECT_FALSE(ChooseOutputFolder(p)); // nobody answers: cancelled
    // The callback plays the user while ChooseOutputFolder has the dialog open.
    frame.onDir = [&](DirDialog& dd) {
        dd.onDirChanged(dir.file(QStringLiteral("a/c")));
        dd.onOk();
    };
    EXPECT_EQ(ChooseOutputFolder(p), dir.file(QStringLiteral("a/c")));
}

// A container or a chroot may show no root in its mount table, or roots outside it: "/" is
// the first drive whatever the table says.
TEST_F(DirDialogTest, TheRootIsAlwaysTheFirstDrive) {
    // An empty table still gives "/". In the second case "/" is added in front, the closing slash
    // of "/media/usb/" goes and the rest is sorted. In the third the repeated "/mnt/b" is listed
    // once, the relative name is dropped and the "/" already there is not doubled.
    const struct {
        QStringList mounted;
        QStringList drives;
    } cases[] = {
        {{}, {QStringLiteral("/")}},
        {{QStringLiteral("/srv/data"), QStringLiteral("/media/usb/")},
         {QStringLiteral("/"), QStringLiteral("/media/usb"), QStringLiteral("/srv/data")}},
        {{QStringLiteral("/mnt/b"), QStringLiteral("/"), QStringLiteral("/mnt/a"),
          QStringLiteral("/mnt/b"), QStringLiteral("relative")},
         {QStringLiteral("/"), QStringLiteral("/mnt/a"), QStringLiteral("/mnt/b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mounted.join(u' ').toStdString());
        DirDialog d(p);
        // load() builds the list of drives, so the table has to be replaced before it runs.
        d.mountedRoots = [&] { return c.mounted; };
        d.load();
        EXPECT_EQ(d.drives, c.drives);
        EXPECT_EQ(d.drive, 0); // the current folder is on none of the others
    }
}

TEST_F(DirDialogTest, AFolderIsOnTheDeepestRootHoldingItAndAnUnreadableRootIsRefused) {
    const QString missing = dir.file(QStringLiteral("gone"));
    p.browseFolder = dir.file(QStringLiteral("a/b"));
    DirDialog d(p);
    // Both "/" and the temporary folder hold a/b, and the deeper one must be chosen. The second
    // root is never created, so it cannot be read.
    d.mountedRoots = [&] { return QStringList{dir.path(), missing}; };
    d.load();
    const int volume = int(d.drives.indexOf(dir.path()));
    // Index 0 belongs to "/", so a root that was found is at 1 or later. A missing one would give
    // -1.
    ASSERT_GE(volume, 1);
    EXPECT_EQ(d.drive, volume);

    d.onDriveChanged(int(d.drives.indexOf(missing)));
    EXPECT_EQ(fake.messageTexts(),
              QStringList{QStringLiteral("「") + missing +
                          QStringLiteral("」\nこのドライブは読み込めません。")});
    // After the refusal the path and the selected drive are those from before the attempt.
    EXPECT_EQ(d.path, dir.file(QStringLiteral("a/b")));
    EXPECT_EQ(d.drive, volume);

    d.onDriveChanged(0);
    EXPECT_EQ(d.path, QStringLiteral("/"));
    EXPECT_EQ(d.drive, 0);
}

// Hidden folders show when the chooser opens inside one, and through the box otherwise.
TEST_F(DirDialogTest, HiddenFoldersShowInsideOneOrThroughTheBox) {
    QDir().mkpath(dir.file(QStringLiteral("a/.cache")));
    QDir().mkpath(dir.file(QStringLiteral(".local/share/kestrin/DOWNDATA")));
    QDir().mkpath(dir.file(QStringLiteral(".local/share/.x")));
    const QStringList plain{QStringLiteral("b"), QStringLiteral("c")};
    const QStringList all{QStringLiteral(".cache"), QStringLiteral("b"), QStringLiteral("c")};

    p.browseFolder = dir.file(QStringLiteral("a"));
    DirDialog outside(p);
    outside.load();
    EXPECT_FALSE(outside.hiddenShown());
    EXPECT_TRUE(outside.hiddenBoxEnabled());
    EXPECT_EQ(outside.subfolders(), plain);
    outside.onShowHidden(true);
    EXPECT_EQ(outside.subfolders(), all);
    outside.onShowHidden(false);
    EXPECT_EQ(outside.subfolders(), plain);

    // The folder share has no dot of its own, but it lies under .local, and that is enough to
    // count as inside a hidden folder.
    p.browseFolder = dir.file(QStringLiteral(".local/share"));
    DirDialog inside(p);
    inside.load();
    // Here hidden folders have to be listed, so the box is ticked and cannot be changed.
    EXPECT_TRUE(inside.showHidden);
    EXPECT_FALSE(inside.hiddenBoxEnabled());
    EXPECT_EQ(inside.subfolders(), (QStringList{QStringLiteral(".x"), QStringLiteral("kestrin")}));
    // Out of the hidden folders the box, still ticked, can be changed.
    inside.onDirChanged(dir.file(QStringLiteral("a")));
    EXPECT_TRUE(inside.hiddenBoxEnabled());
    EXPECT_EQ(inside.subfolders(), all);

    EXPECT_TRUE(DirDialog::insideHiddenFolder(QStringLiteral("/home/u/.local/share/kestrin")));
    // Only a dot at the start of a path component counts: "data.d" and "x.y" have theirs further
    // on.
    EXPECT_FALSE(DirDialog::insideHiddenFolder(QStringLiteral("/home/u/data.d/x.y")));
    EXPECT_FALSE(DirDialog::insideHiddenFolder(QStringLiteral("/")));
}

} // namespace
} // namespace kestrin
