// SPDX-License-Identifier: GPL-3.0-or-later
// show and search over a generated archive of a few hundred catalogues in nested folders:
// the same bytes on one thread and on many, the same hits as the windowed search, and a file
// that cannot be read said once while the rest is done.
#include "support/ArchiveTree.h"
#include "cli/CliRun.h"
#include "platform/ArchiveWalk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kestrin::test::CliRun;
using kestrin::test::runCli;

class ArchiveTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new kestrin::test::TempDir;
        root = dir->file(QStringLiteral("archive"));
        kestrin::test::writeArchiveTree(root, 260, 40, 11);
        // A catalogue that cannot be read, whoever runs the test: reading it fails.
        QFile::link(QStringLiteral("/proc/self/mem"),
                    root + QStringLiteral("/fforum000/unreadable.dat"));
    }
    static void TearDownTestSuite() { delete dir; }

    static CliRun run(QStringList args) {
        return runCli(args, dir->path(), dir->file(QStringLiteral("home")));
    }
    static QStringList walked() {
        QStringList paths;
        kestrin::files::ArchiveWalk walk;
        walk.add(root, paths);
        return paths;
    }

    static kestrin::test::TempDir* dir;
    static QString root;
};
kestrin::test::TempDir* ArchiveTree::dir = nullptr;
QString ArchiveTree::root;

TEST_F(ArchiveTree, OneJobAndEightGiveTheSameBytes) {
    const QStringList commands[] = {
        {QStringLiteral("show"), root},
        {QStringLiteral("show"), QStringLiteral("--format=tsv"), root},
        {QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("json"), root},
        {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("騎士"),
         QStringLiteral("--name"), QStringLiteral("DRAGON"), QStringLiteral("--format=tsv"), root},
        {QStringLiteral("search"), QStringLiteral("--date-from"), QStringLiteral("95/01/01"),
         QStringLiteral("--size-min"), QStringLiteral("300000"), QStringLiteral("--name"),
         QStringLiteral("ｴﾙﾌ"), QStringLiteral("--format=json"), root},
    };
    for (const QStringList& c : commands) {
        const CliRun one = run(QStringList(c) << QStringLiteral("--jobs") << QStringLiteral("1"));
        const CliRun many = run(QStringList(c) << QStringLiteral("--jobs=8"));
        const std::string what = c.join(u' ').toStdString();
        EXPECT_EQ(one.status, 1) << what;
        EXPECT_EQ(many.status, 1) << what;
        EXPECT_GT(one.out.size(), 1000) << what;
        EXPECT_EQ(one.out, many.out) << what;
        EXPECT_EQ(one.err, many.err) << what;
        // The file that cannot be read is said once; the link back to the top is not walked.
        EXPECT_EQ(one.err.count(QStringLiteral("unreadable.dat")), 1) << what;
        EXPECT_FALSE(one.out.contains(QStringLiteral("back-to-top"))) << what;
    }
}

TEST_F(ArchiveTree, ShowTakesEveryCatalogueOnceInWalkOrder) {
    const CliRun r = run({QStringLiteral("show"), QStringLiteral("--format=tsv"), root});
    QStringList paths;
    for (const QString& line : r.out.split(u'\n').mid(1))
        if (!line.isEmpty() && (paths.isEmpty() || paths.last() != line.section(u'\t', 0, 0)))
            paths << line.section(u'\t', 0, 0);
    QStringList expected = walked();
    expected.removeAll(root + QStringLiteral("/fforum000/unreadable.dat"));
    EXPECT_EQ(paths.size(), 260);
    EXPECT_EQ(paths, expected);
}

// The windowed search over each group of 50 files finds what the archive search finds over
// them all: the same lines, marked the same.
TEST_F(ArchiveTree, SearchFindsWhatTheWindowedSearchFindsInGroupsOfFifty) {
    QStringList files = walked();
    files.removeAll(root + QStringLiteral("/fforum000/unreadable.dat"));
    const QStringList criteria[] = {
        {QStringLiteral("--name"), QStringLiteral("騎士"), QStringLiteral("--name"),
         QStringLiteral("ｴﾙﾌ")},
        {QStringLiteral("--date-to"), QStringLiteral("89/06/30")},
        {QStringLiteral("--size-max"), QStringLiteral("20000")},
    };
    for (const QStringList& c : criteria) {
        QStringList windowed;
        for (qsizetype from = 0; from < files.size(); from += 50) {
            const CliRun r = run(QStringList{QStringLiteral("search")} + c + files.mid(from, 50));
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            // Result entries: the mark column, the 16-character command, the source line.
            for (const QString& line : r.out.split(u'\n'))
                if (line.size() > 18 && (line.startsWith(QStringLiteral("  ")) ||
                                         line.startsWith(QStringLiteral("* "))))
                    windowed << line.left(2) + line.mid(18);
        }
        const CliRun archive =
            run(QStringList{QStringLiteral("search"), QStringLiteral("--format=tsv"),
                            QStringLiteral("--fields=mark,line")} +
                c + QStringList{root});
        QStringList found;
        for (const QString& line : archive.out.split(u'\n').mid(1))
            if (!line.isEmpty())
                found << (line.section(u'\t', 0, 0) == u"none" ? QStringLiteral("  ")
                                                               : QStringLiteral("* ")) +
                             line.section(u'\t', 1);
        // The text format over the whole tree searches it in the same turns of fifty, and
        // says once why it does.
        const CliRun text = run(QStringList{QStringLiteral("search")} + c + QStringList{root});
        QStringList inTurns;
        for (const QString& line : text.out.split(u'\n'))
            if (line.size() > 18 &&
                (line.startsWith(QStringLiteral("  ")) || line.startsWith(QStringLiteral("* "))))
                inTurns << line.left(2) + line.mid(18);
        EXPECT_EQ(text.status, 1); // the file that cannot be read
        EXPECT_EQ(text.err.count(QStringLiteral("10 000")), 1) << text.err.toStdString();
        EXPECT_FALSE(text.out.contains(QStringLiteral("50個以上")));
        std::sort(windowed.begin(), windowed.end());
        std::sort(found.begin(), found.end());
        std::sort(inTurns.begin(), inTurns.end());
        EXPECT_TRUE(inTurns == windowed) << c.join(u' ').toStdString();
        EXPECT_GT(found.size(), 20) << c.join(u' ').toStdString();
        EXPECT_TRUE(found == windowed) << c.join(u' ').toStdString() << ": " << found.size()
                                       << " found, " << windowed.size() << " in the windows";
    }
}

} // namespace
