// SPDX-License-Identifier: GPL-3.0-or-later
// Saving under a name chosen in the save dialog: only a file written under the name makes it
// the window's, and a name the user made (a symbolic link, dangling or not) is replaced only
// after a question.
#include "catalogue/Saving.h"

#include "catalogue/Opening.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

// Checks that a window's path, caption, recent entry and change marker move to a new name only
// once a file has been written there. A test opens or builds a changed window, tells the fake
// dialog which name to return, runs SaveAsCommand or SaveCommand, and compares both the slot and
// the disk. Both commands work on CurrentForm, so the slot under test has to be the current one.
class SaveAsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};

    // Gives back the slot of a file with one entry that has just been marked. The mark sets the
    // change marker and also makes the saved text differ from the file on disk, which the tests
    // rely on to see whether a write took place.
    int openChanged(const QString& name) {
        const QString path =
            dir.writeLines(name, {QStringLiteral("NetName=NIFTY-Serve"),
                                  QStringLiteral("Command=FGAL/3"), QStringLiteral("   1  a")});
        OpenFiles(p, path);
        p.forms.changeMark(p.CurrentForm, 1, MarkState::NewMark);
        return p.CurrentForm;
    }
};

TEST_F(SaveAsTest, AFailedSaveAsLeavesTheWindowOnItsFile) {
    const int f = openChanged(QStringLiteral("abc.dat"));
    const QString path = p.forms[f].path;
    const QString caption = p.forms[f].caption;
    const QString folder = p.settings.LastDirectory;
    const QByteArray before = dir.read(path);
    // Everything a save under a new name may alter is noted beforehand. It is compared after each
    // case, so the second case also starts from the untouched state.
    const auto recent = p.settings.recent;
    struct {
        const char* why;
        QString chosen;
    } cases[] = {
        {"a missing folder", dir.file(QStringLiteral("missing/x.dat"))},
        {"a name taken by a folder", dir.file(QStringLiteral("taken.dat"))},
    };
    // taken.dat is made a folder with something in it, so no file can replace it; the folder
    // "missing" is deliberately not made.
    QDir().mkpath(dir.file(QStringLiteral("taken.dat/inner")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        platform.chooseFile(c.chosen);
        SaveAsCommand(p);
        EXPECT_TRUE(platform.messageTexts().last().startsWith(u'「' + c.chosen + u'」'));
        EXPECT_EQ(p.forms[f].path, path);
        EXPECT_EQ(p.forms[f].caption, caption);
        EXPECT_EQ(p.settings.LastDirectory, folder);
        EXPECT_EQ(p.settings.recent, recent);
        EXPECT_TRUE(p.forms[f].changed);
    }

    // Ctrl+S then writes where the window came from, without a dialog.
    const size_t dialogs = platform.fileRequests.size();
    SaveCommand(p);
    EXPECT_EQ(platform.fileRequests.size(), dialogs);
    EXPECT_NE(dir.read(path), before);
    EXPECT_FALSE(p.forms[f].changed);
}

TEST_F(SaveAsTest, ANewWindowWhoseSaveFailedIsAskedForANameAgain) {
    const int f = p.forms.freeDataSlot();
    p.forms[f].net = 1;
    // The leading star marks a name that is only proposed. SaveCommand then asks for a name
    // instead of writing to the path.
    p.forms[f].path = QStringLiteral("*NEW.DAT");
    p.forms[f].caption = QStringLiteral("NIFTY-Serve [New File]");
    p.forms[f].changed = true;
    p.forms.appendEntry(f, QStringLiteral("   1  new"), MarkState::Unmarked);
    // The slot is filled by hand without OpenFiles, so the count of open windows has to be raised
    // here as well.
    ++p.forms.OpenDataCount;
    p.CurrentForm = f;

    platform.chooseFile(dir.file(QStringLiteral("missing/NEW.DAT")));
    SaveCommand(p);
    EXPECT_EQ(p.forms[f].path, QStringLiteral("*NEW.DAT"));
    platform.chooseFile(dir.file(QStringLiteral("NEW.DAT")));
    SaveCommand(p);
    EXPECT_EQ(platform.fileRequests.size(), 2u) << "the second Ctrl+S asks again";
    EXPECT_EQ(p.forms[f].path, dir.file(QStringLiteral("NEW.DAT")));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("NEW.DAT"))).isFile());
}

TEST_F(SaveAsTest, ADanglingLinkWithTheChosenNameIsReplacedOnlyAfterAQuestion) {
    const int f = openChanged(QStringLiteral("abc.dat"));
    const QString link = dir.file(QStringLiteral("link.dat"));
    const QString target = dir.file(QStringLiteral("gone/target.dat"));
    // The folder of the target exists while the target does not. A write that followed the link
    // would thus succeed and leave gone/target.dat behind, which the checks below would notice.
    QDir().mkpath(dir.file(QStringLiteral("gone")));
    ASSERT_TRUE(QFile::link(target, link));
    const QString path = p.forms[f].path;

    platform.chooseFile(link);
    platform.answer(Answer::No, QStringLiteral("このファイルはすでに存在します。"));
    SaveAsCommand(p);
    // An empty queue proves that the No was used up by a question and not left lying.
    EXPECT_TRUE(platform.answers.empty()) << "the question was asked";
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "No keeps the link";
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(p.forms[f].path, path);

    platform.chooseFile(link);
    platform.answer(Answer::Yes, QStringLiteral("このファイルはすでに存在します。"));
    SaveAsCommand(p);
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "Yes replaces the link with the file";
    EXPECT_TRUE(QFileInfo(link).isFile());
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is written where the link pointed";
    EXPECT_EQ(p.forms[f].path, link);
}

} // namespace
