// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file that a killed save left behind: a save in place cut short, hidden temporary
// files of a save that never got renamed.
#include "catalogue/Opening.h"

#include "catalogue/Saving.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrin;

namespace {

QByteArray catalogue(const QStringList& entries) {
    QByteArray b;
    for (const QString& l :
         QStringList{QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3")} +
             entries) {
        cp932::encodeAppend(l, b);
        b += "\r\n";
    }
    return b;
}

class UnfinishedSaveTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};

    const QByteArray oldText = catalogue({QStringLiteral("   2  b"), QStringLiteral("   1  a")});
    const QByteArray newText = catalogue({QStringLiteral("*   2  b"), QStringLiteral("*   1  a")});
    QString path;
    QString copy;

    // A save in place of cat.dat killed half-way: the new text's head over the old file, the
    // whole new text in the copy.
    void SetUp() override {
        path = dir.write(QStringLiteral("cat.dat"), newText.left(30) + oldText.mid(30));
        copy = files::inPlaceCopyOf(path);
        QDir().mkpath(files::folderPart(copy));
        QFile f(copy);
        f.open(QIODevice::WriteOnly);
        f.write(newText);
    }
    QString shownEntry(int i) const { return p.forms[p.CurrentForm].entry(i); }
};

TEST_F(UnfinishedSaveTest, YesPutsTheWholeNewTextBackAndOpensIt) {
    platform.answer(Answer::Yes, QStringLiteral("保存の途中で中断された"));
    OpenFiles(p, path);
    ASSERT_EQ(platform.shown.size(), 1u);
    const MessageBox& box = platform.shown[0].box;
    EXPECT_TRUE(box.text.contains(u'「' + path + u'」')) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u'「' + copy + u'」')) << box.text.toStdString();
    EXPECT_EQ(box.buttons, Buttons::YesNo);
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(dir.read(path), newText);
    EXPECT_FALSE(QFileInfo::exists(copy));
    ASSERT_EQ(p.forms.OpenDataCount, 1);
    EXPECT_EQ(p.forms[p.CurrentForm].mark(1), MarkState::ExistingMark);
}

TEST_F(UnfinishedSaveTest, NoOpensTheFileAsItIsAndKeepsTheCopy) {
    const QByteArray cut = dir.read(path);
    platform.answer(Answer::No, QStringLiteral("保存の途中で中断された"));
    OpenFiles(p, path);
    EXPECT_EQ(dir.read(path), cut);
    EXPECT_EQ(dir.read(copy), newText);
    EXPECT_EQ(p.forms.OpenDataCount, 1);
    EXPECT_FALSE(p.forms[p.CurrentForm].changed);

    // The next open asks again.
    platform.answer(Answer::Yes, QStringLiteral("既に開かれています"));
    platform.answer(Answer::No, QStringLiteral("保存の途中で中断された"));
    OpenFiles(p, path);
    EXPECT_TRUE(platform.answers.empty());
}

// Killed after the file was whole but before the copy went: nothing to ask.
TEST_F(UnfinishedSaveTest, ACopyThatEqualsTheFileGoesWithoutAWord) {
    dir.write(QStringLiteral("cat.dat"), newText);
    OpenFiles(p, path);
    EXPECT_TRUE(platform.shown.empty()) << platform.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

// Another copy of the program writing the file in place right now: its copy is no sign of a
// kill.
TEST_F(UnfinishedSaveTest, ACopyOfASaveStillRunningIsLeftToIt) {
    const int writing = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    OpenFiles(p, path);
    ::close(writing);
    EXPECT_TRUE(platform.shown.empty()) << platform.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(dir.read(copy), newText);
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

TEST_F(UnfinishedSaveTest, AFileThatCannotBePutBackIsNotOpened) {
    const QString folder = dir.path();
    ::chmod(QFile::encodeName(path).constData(), 0444);
    test::handToOrdinaryUser(path);
    test::handToOrdinaryUser(copy);
    test::handToOrdinaryUser(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    test::ChildSetup setup;
    setup.asOrdinaryUser = true;
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        test::ChildChecks c;
        platform.answer(Answer::Yes, QStringLiteral("保存の途中で中断された"));
        OpenFiles(p, path);
        c.expectEq(platform.shown.size(), size_t(2), QStringLiteral("the question and the error"));
        c.expectEq(p.forms.OpenDataCount, 0, QStringLiteral("not opened"));
        c.expectEq(dir.read(copy), newText, QStringLiteral("the copy stays"));
        return c.result();
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST(StaleTemporaries, OpeningACatalogueRemovesTheUnlockedOnesOfThatFile) {
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    const QString path =
        dir.write(QStringLiteral("cat04.dat"), catalogue({QStringLiteral("   1  a")}));
    const QString suffix = QStringLiteral(".kestrin-save");
    const QString stale = dir.write(QStringLiteral(".cat04.dat.Ab12Cd") + suffix, "half");
    const QString busy = dir.write(QStringLiteral(".cat04.dat.Zz98Yy") + suffix, "writing");
    const QString other = dir.write(QStringLiteral(".cat05.dat.Ab12Cd") + suffix, "other");
    const int busyFd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    OpenFiles(p, path);
    EXPECT_EQ(p.forms.OpenDataCount, 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(busy)) << "a save running in another copy keeps its file";
    EXPECT_TRUE(QFileInfo::exists(other)) << "another file's are not this open's business";
    ::close(busyFd);
}

} // namespace
