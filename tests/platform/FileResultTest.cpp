// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// A failed file operation names the file it is about, in the form its messages show.
TEST(FileResult, AFailureNamesTheFileItIsAbout) {
    // The folder "none" is not created, so any write to a path inside it must fail.
    test::TempDir dir;
    const QString present = dir.write(QStringLiteral("present.dat"), "bytes");
    const QString missing = dir.file(QStringLiteral("missing.dat"));
    const QString inMissingFolder = dir.file(QStringLiteral("none/new.dat"));

    const Result<QByteArray> read = files::readAll(missing);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.file(), missing);
    EXPECT_FALSE(read.error().isEmpty());
    // The message is built from the other two parts: the path in Japanese corner brackets, a line
    // break, then the error text.
    EXPECT_EQ(read.message(), u'「' + missing + QStringLiteral("」\n") + read.error());

    struct Case {
        const char* what;
        Result<> result;
        QString file;
    };
    // The three operations run while the array is being filled, in this order and before any
    // check. A copy can fail on either side: a missing source names the source, a missing target
    // folder names the target.
    const Case cases[] = {
        {"write into a missing folder", files::writeAtomically(inMissingFolder, "x"),
         inMissingFolder},
        {"copy of a missing file", files::copy(missing, present), missing},
        {"copy into a missing folder", files::copy(present, inMissingFolder), inMissingFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result);
        EXPECT_EQ(c.result.file(), c.file);
        EXPECT_FALSE(c.result.error().isEmpty());
        EXPECT_EQ(c.result.message(), u'「' + c.file + QStringLiteral("」\n") + c.result.error());
    }
    // present was the target of the copy from the missing file, so its old bytes show that the
    // target was not emptied first.
    EXPECT_EQ(dir.read(present), QByteArray("bytes")); // the failed copy left it alone
    EXPECT_FALSE(QFile::exists(inMissingFolder));

    const Result<QByteArray> readBack = files::readAll(present);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(*readBack, QByteArray("bytes"));
    // A successful result has an empty error text, which other tests rely on when they compare
    // error() with an empty string.
    EXPECT_TRUE(readBack.error().isEmpty());
    EXPECT_TRUE(files::writeAtomically(present, "new").ok());
}

} // namespace
} // namespace kestrin
