// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

// A backup that cannot be made is no reason to keep the user's changes from the file: the
// save goes on, silently, and what stood in the backup's place is left as it was.
TEST(BackupFailure, TheSaveGoesOnWhenTheBackupNameIsAFolder) {
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    // Without this option no backup would be tried and the test would prove nothing.
    p.settings.options.BackFile = true;
    QByteArray text;
    for (const char* l : {"NetName=NIFTY-Serve", "Command=FGAL/3", "   2  b", "   1  a"}) {
        cp932::encodeAppend(QString::fromUtf8(l), text);
        text += "\r\n";
    }
    const QString path = dir.write(QStringLiteral("data/abc.dat"), text);
    // Writing a file below abc.bak makes that name a folder, and its content later shows whether
    // the save touched it.
    dir.write(QStringLiteral("data/abc.bak/inside"), "kept");
    OpenFiles(p, path);
    const int f = p.CurrentForm;
    ASSERT_GT(f, 0);
    // Entry 1 is the first entry line in the file, "   2  b", so the star is expected on that line
    // after the save.
    p.forms.changeMark(f, 1, MarkState::NewMark);

    EXPECT_TRUE(SaveForm(p));
    EXPECT_TRUE(dir.read(QStringLiteral("data/abc.dat")).startsWith(
        "NetName=NIFTY-Serve\r\nCommand=FGAL/3\r\n*   2  b\r\n"));
    EXPECT_FALSE(p.forms[f].changed);
    EXPECT_TRUE(platform.messageTexts().isEmpty());
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("data/abc.bak"))).isDir());
    EXPECT_EQ(QDir(dir.file(QStringLiteral("data/abc.bak"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("inside")});
    EXPECT_EQ(dir.read(QStringLiteral("data/abc.bak/inside")), QByteArray("kept"));
    // Hidden entries are listed too, so a temporary file with a dot name would also be found.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("abc.bak"), QStringLiteral("abc.dat")}))
        << "no temporary left behind";
}

} // namespace
