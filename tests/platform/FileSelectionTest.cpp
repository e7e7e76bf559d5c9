// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSelection.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

// Checks the text form of a file selection in both directions: join() packs a list of paths into
// one string and split() takes it apart again. With several files the text is the folder followed
// by the names, separated by NUL characters; a single file is just its path, without a NUL. That
// separator is what split() goes by, so a plain path or pattern is not a selection to it. As a
// QChar the NUL can be added to a string like any other character, where a C string would end at
// it.
const QChar nul(0);

TEST(FileSelection, JoinsOneFolderAsNamesAndSeveralFoldersAsFullPaths) {
    EXPECT_EQ(FileSelection::join({QStringLiteral("/d/a.dat")}), QStringLiteral("/d/a.dat"));
    EXPECT_EQ(FileSelection::join({QStringLiteral("/d/a.dat"), QStringLiteral("/d/B.DAT")}),
              QStringLiteral("/d") + nul + QStringLiteral("a.dat") + nul + QStringLiteral("B.DAT"));
    // The root folder keeps its slash and the names lose theirs, so "/" and "a.dat" must not be
    // joined back as "//a.dat".
    EXPECT_EQ(FileSelection::join({QStringLiteral("/a.dat"), QStringLiteral("/b.dat")}),
              QStringLiteral("/") + nul + QStringLiteral("a.dat") + nul + QStringLiteral("b.dat"));
    // Two folders: every file by its full path, after the folder of the first.
    EXPECT_EQ(FileSelection::join({QStringLiteral("/d/a.dat"), QStringLiteral("/e/b.dat"),
                                   QStringLiteral("/d/c.dat")}),
              QStringLiteral("/d") + nul + QStringLiteral("/d/a.dat") + nul +
                  QStringLiteral("/e/b.dat") + nul + QStringLiteral("/d/c.dat"));
    // No files give an empty text, not a folder without names.
    EXPECT_TRUE(FileSelection::join({}).isEmpty());
}

TEST(FileSelection, SplitsEveryFormBackIntoFullPaths) {
    // Each case gives the text, then the folder and full paths expected from it. A folder written
    // "/d/" comes back as "/d", while "/" stays, and a name that is already a full path is not put
    // behind the folder again.
    struct {
        QString request;
        QString folder;
        QStringList paths;
    } cases[] = {
        {QStringLiteral("/d") + nul + QStringLiteral("a.dat") + nul + QStringLiteral("B.DAT"),
         QStringLiteral("/d"),
         {QStringLiteral("/d/a.dat"), QStringLiteral("/d/B.DAT")}},
        {QStringLiteral("/d/") + nul + QStringLiteral("a.dat"),
         QStringLiteral("/d"),
         {QStringLiteral("/d/a.dat")}},
        {QStringLiteral("/") + nul + QStringLiteral("a.dat"),
         QStringLiteral("/"),
         {QStringLiteral("/a.dat")}},
        {QStringLiteral("/d") + nul + QStringLiteral("/d/a.dat") + nul + QStringLiteral("/e/b.dat"),
         QStringLiteral("/d"),
         {QStringLiteral("/d/a.dat"), QStringLiteral("/e/b.dat")}},
        // Empty names (a trailing NUL) stand for nothing.
        {QStringLiteral("/d") + nul + QStringLiteral("a.dat") + nul,
         QStringLiteral("/d"),
         {QStringLiteral("/d/a.dat")}},
    };
    for (const auto& c : cases) {
        // The trace shows each NUL as a bar, because the C string of the message would end at the
        // first one.
        SCOPED_TRACE(QString(c.request).replace(nul, u'|').toStdString());
        const std::optional<FileSelection> s = FileSelection::split(c.request);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->folder, c.folder);
        EXPECT_EQ(s->paths, c.paths);
    }
    // Without a NUL there is no selection, whether the text names one file or is a pattern.
    EXPECT_FALSE(FileSelection::split(QStringLiteral("/d/a.dat")).has_value());
    EXPECT_FALSE(FileSelection::split(QStringLiteral("/d/*.dat")).has_value());
}

TEST(FileSelection, WhatIsJoinedSplitsIntoTheSamePaths) {
    const QStringList lists[] = {
        {QStringLiteral("/d/a.dat"), QStringLiteral("/d/b.dat")},
        {QStringLiteral("/d/a.dat"), QStringLiteral("/e/f/b.dat")},
        {QStringLiteral("/a.dat"), QStringLiteral("/e/b.dat")},
    };
    // Each list has at least two files, so the joined text has a NUL and split() returns a value
    // to dereference. A list of one file would not survive the round trip.
    for (const QStringList& paths : lists)
        EXPECT_EQ(FileSelection::split(FileSelection::join(paths))->paths, paths);
}

} // namespace
