// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The argument is the folder holding the program. From prefix/bin the answer is ../share/kestrin
// although ../data exists too; from build it is the data folder directly inside.
TEST(InstallDataFolder, AnInstalledProgramTakesItsPrefixsDataBeforeAnyDataFolderNearby) {
    test::TempDir dir;
    const QString prefix = dir.file(QStringLiteral("prefix"));
    for (const char* sub : {"/bin", "/share/kestrin", "/data", "/bin/../data"})
        QDir().mkpath(prefix + QString::fromLatin1(sub));
    // canonicalPath() is empty for a folder that does not exist, so the folders are made first; it
    // ends without a slash, hence the one added.
    EXPECT_EQ(files::installDataFolderFor(prefix + QStringLiteral("/bin")),
              QDir(prefix + QStringLiteral("/share/kestrin")).canonicalPath() + u'/');
    // Run from the build tree, where data/ stands beside the program.
    const QString build = dir.file(QStringLiteral("build"));
    QDir().mkpath(build + QStringLiteral("/data"));
    EXPECT_EQ(files::installDataFolderFor(build),
              QDir(build + QStringLiteral("/data")).canonicalPath() + u'/');
}

} // namespace
} // namespace kestrin
