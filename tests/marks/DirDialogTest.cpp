#include "marks/DirDialog.h"

#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class DirDialogTest : public ::testing::Test {
protected:
    DirDialogTest() {
        p.setFrame(&frame);
        QDir().mkpath(dir.file(QStringLiteral("a/b")));
        QDir().mkpath(dir.file(QStringLiteral("a/c")));
    }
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
    EXPECT_EQ(d.subfolders(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    d.onCancel();
    EXPECT_TRUE(d.result.isEmpty());
    EXPECT_EQ(QDir::currentPath(), cwd); // the process never moves

    DirDialog again(p);
    again.load();
    EXPECT_EQ(again.path, dir.file(QStringLiteral("a")));
}

TEST_F(DirDialogTest, EnterOpensAHighlightedFolderAndAcceptsTheCurrentOne) {
    DirDialog d(p);
    d.load();
    d.onDirChanged(dir.file(QStringLiteral("a")));
    d.onEnter(dir.file(QStringLiteral("a/b")));
    EXPECT_FALSE(d.closed);
    EXPECT_EQ(d.path, dir.file(QStringLiteral("a/b")));
    d.onEnter(dir.file(QStringLiteral("a/b")));
    EXPECT_TRUE(d.closed);
    EXPECT_EQ(d.result, dir.file(QStringLiteral("a/b"))); // the case is kept
}

TEST_F(DirDialogTest, ADriveGoesToItsRootAndChooseOutputFolderAnswersThroughTheFrame) {
    DirDialog d(p);
    d.load();
    const int root = int(d.drives.indexOf(QStringLiteral("/")));
    ASSERT_GE(root, 0);
    d.onDriveChanged(root);
    EXPECT_EQ(d.path, QStringLiteral("/"));

    EXPECT_TRUE(ChooseOutputFolder(p).isEmpty()); // nobody answers: cancelled
    frame.onDir = [&](DirDialog& dd) {
        dd.onDirChanged(dir.file(QStringLiteral("a/c")));
        dd.onOk();
    };
    EXPECT_EQ(ChooseOutputFolder(p), dir.file(QStringLiteral("a/c")));
}

} // namespace
} // namespace kestrin
