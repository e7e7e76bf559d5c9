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
        EXPECT_TRUE(r.out.startsWith(QStringLiteral(
            "usage: kestrin-cli show [--format text|tsv|json] [--jobs N] FILE|FOLDER...\n")))
            << r.out.toStdString();
        EXPECT_EQ(r.err, QString()) << word;
    }
}

} // namespace
