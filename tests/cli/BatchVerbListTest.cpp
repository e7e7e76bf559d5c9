// SPDX-License-Identifier: GPL-3.0-or-later
// The README names every batch command, in the order kestrin-cli batch --help lists them.
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The commands of the help text: the first word of each line under "Commands:" that starts
// with two blanks and a letter.
QStringList helpVerbs(const QString& help) {
    QStringList verbs;
    const qsizetype start = help.indexOf(QStringLiteral("\nCommands:\n"));
    if (start < 0)
        return verbs;
    static const QRegularExpression line(QStringLiteral("^  ([a-z][a-z-]*)"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(help.mid(start)); m.hasNext();)
        verbs << m.next().captured(1);
    return verbs;
}

// The commands the README names after "one command a line:", up to the closing remark.
QStringList readmeVerbs(const QString& readme) {
    const qsizetype start = readme.indexOf(QStringLiteral("command a line:"));
    const qsizetype end = readme.indexOf(QStringLiteral("(`kestrin-cli batch --help`"), start);
    if (start < 0 || end < 0)
        return {};
    QStringList verbs;
    static const QRegularExpression word(QStringLiteral("`([a-z][a-z-]*)`"));
    for (auto m = word.globalMatch(readme.mid(start, end - start)); m.hasNext();)
        verbs << m.next().captured(1);
    return verbs;
}

TEST(BatchVerbList, TheReadmeNamesEveryCommandInTheHelpsOrder) {
    kestrin::test::TempDir dir;
    const kestrin::test::CliRun r = kestrin::test::runCli(
        {QStringLiteral("batch"), QStringLiteral("--help")}, dir.path(), dir.file("home"));
    ASSERT_EQ(r.status, 0);
    const QStringList help = helpVerbs(r.out);
    ASSERT_GE(help.size(), 19) << r.out.toStdString();

    QFile f(QStringLiteral(KESTRIN_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(readmeVerbs(QString::fromUtf8(f.readAll())), help);
}

TEST(BatchVerbList, TheReadersFindWhatTheyLookFor) {
    EXPECT_EQ(
        helpVerbs(QStringLiteral("usage\n\nCommands:\n  open FILE...   x\n"
                                 "  net N NAME\n                  y\n  print W P  z\n")),
        (QStringList{QStringLiteral("open"), QStringLiteral("net"), QStringLiteral("print")}));
    EXPECT_EQ(
        readmeVerbs(QStringLiteral("one command a line: `open`, `save-as` and `net` "
                                   "(`kestrin-cli batch --help` says")),
        (QStringList{QStringLiteral("open"), QStringLiteral("save-as"), QStringLiteral("net")}));
}

} // namespace
