// SPDX-License-Identifier: GPL-3.0-or-later
// kestrin-cli show --help says how show is used, as the other commands' --help do, instead of
// looking for a file named "--help".
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowHelp, PrintsTheUsageAndEndsWithStatusZero) {
    kestrin::test::TempDir dir;
    for (const char* word : {"--help", "-h"}) {
        const kestrin::test::CliRun r = kestrin::test::runCli(
            {QStringLiteral("show"), QString::fromLatin1(word)}, dir.path(), dir.file("home"));
        EXPECT_EQ(r.status, 0) << word;
        EXPECT_TRUE(r.out.startsWith(
            QStringLiteral("usage: kestrin-cli show [--format text|tsv|json] "
                           "[--fields LIST] [--jobs N] [--convert] FILE|FOLDER...\n")))
            << r.out.toStdString();
        EXPECT_EQ(r.err, QString()) << word;
    }
}

// An option show does not know is no file name: the usage and status 2, as every command
// does; after "--" a name that looks like an option is a file.
TEST(ShowHelp, AnUnknownOptionGivesTheUsageAndStatusTwo) {
    kestrin::test::TempDir dir;
    const kestrin::test::CliRun r = kestrin::test::runCli(
        {QStringLiteral("show"), QStringLiteral("--colour"), QStringLiteral("x.dat")}, dir.path(),
        dir.file("home"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("kestrin-cli show: unknown option \"--colour\"\n"
                                                "usage: kestrin-cli show ")))
        << r.err.toStdString();

    const kestrin::test::CliRun file = kestrin::test::runCli(
        {QStringLiteral("show"), QStringLiteral("--"), QStringLiteral("-x.dat")}, dir.path(),
        dir.file("home"));
    EXPECT_EQ(file.status, 1);
    EXPECT_TRUE(file.err.contains(QStringLiteral("-x.dat」\nファイルが見つかりません。")))
        << file.out.toStdString() << file.err.toStdString();
}

} // namespace
