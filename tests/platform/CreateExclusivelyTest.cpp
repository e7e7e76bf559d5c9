// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "support/SystemText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

using namespace kestrin;

// A name that exists as anything is taken and left as it was: no link is followed, no folder
// or file is touched. A free name becomes an empty file; any other failure names the file.
TEST(CreateExclusively, CreatesOnlyAFreeNameAndNeverFollowsALink) {
    test::TempDir dir;
    const QString file = dir.write(QStringLiteral("file.dat"), "keep");
    QDir(dir.path()).mkpath(QStringLiteral("folder.dat"));
    const QString target = dir.file(QStringLiteral("elsewhere.dat"));
    const QString dangling = dir.file(QStringLiteral("dangling.dat"));
    QFile::link(target, dangling);

    struct Case {
        const char* name;
        files::Creation expected;
    } cases[] = {
        {"file.dat", files::Creation::Taken},
        {"folder.dat", files::Creation::Taken},
        {"dangling.dat", files::Creation::Taken},
        {"new.dat", files::Creation::Created},
    };
    for (const Case& c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        const Result<files::Creation> made = files::createExclusively(path);
        ASSERT_TRUE(made.ok()) << c.name << ": " << made.message().toStdString();
        EXPECT_EQ(*made, c.expected) << c.name;
    }
    EXPECT_EQ(dir.read(file), "keep");
    EXPECT_FALSE(QFileInfo::exists(target)) << "the dangling link was followed";
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("new.dat"))).size(), 0);

    const QString missing = dir.file(QStringLiteral("missing/new.dat"));
    const Result<files::Creation> failed = files::createExclusively(missing);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.file(), missing);
    EXPECT_EQ(failed.error(), test::systemText(ENOENT));
}
