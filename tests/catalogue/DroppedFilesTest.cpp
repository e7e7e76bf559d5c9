// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DroppedFiles.h"

#include "catalogue/Opening.h"
#include "platform/FileSelection.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

// Exercises opening files dropped on the program, from grouping them by folder to the messages for
// those that cannot be opened. The fixture joins a temporary folder, a fake platform that records
// message texts, and a program built on both fakes. Tests make real files, pass their paths to
// OpenDroppedFiles, then compare the open slots, the recent list and the recorded messages. Tests
// that run several cases build a new program for each, so windows and messages do not carry over.
class DroppedFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The platform and the frame must stay declared before the program: members are constructed in
    // declaration order and destroyed in reverse, and the program is given both.
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};

    // Drops are refused while the top menus are disabled, so the fixture puts the program in the
    // state after start-up.
    DroppedFilesTest() { p.menu.topMenusEnabled = true; }

    // Data files folder/1.dat ... folder/n.dat.
    QStringList dataFiles(const QString& folder, int n) {
        QStringList paths;
        for (int i = 1; i <= n; ++i)
            paths << dir.writeLines(folder + u'/' + QString::number(i) + QStringLiteral(".dat"),
                                    {QStringLiteral("NetName=PC-VAN"), QStringLiteral("   1.X")});
        return paths;
    }
    // The flag set to true says the item is a file or folder on this computer; remote addresses
    // are added by hand with false.
    static std::vector<DroppedItem> local(const QStringList& paths) {
        std::vector<DroppedItem> items;
        for (const QString& path : paths)
            items.push_back({path, true});
        return items;
    }
};

} // namespace

TEST_F(DroppedFilesTest, EachFolderIsOneRequestOfTheOpenPathWithItsRecentEntry) {
    const QStringList a = dataFiles(QStringLiteral("a"), 2);
    const QStringList b = dataFiles(QStringLiteral("b"), 1);
    // Dropped mixed: a/1, b/1, a/2.
    OpenDroppedFiles(p, local({a[0], b[0], a[1]}));
    // Slots are filled folder by folder, in the order the folders first appear. The drop a/1, b/1,
    // a/2 therefore puts both files of "a" in slots 1 and 2, and b/1 in slot 3.
    EXPECT_EQ(p.forms.OpenDataCount, 3);
    EXPECT_EQ(p.forms[1].path, a[0]);
    EXPECT_EQ(p.forms[2].path, a[1]);
    EXPECT_EQ(p.forms[3].path, b[0]);
    // The later request first, each as the open dialog's answer would stand there.
    EXPECT_EQ(p.settings.recent[0], b[0]);
    // The two files of one folder share a single recent entry, since they were opened as one
    // request.
    EXPECT_EQ(p.settings.recent[1], FileSelection::join({a[0], a[1]}));
    EXPECT_EQ(p.settings.LastDirectory, dir.file(QStringLiteral("b")));
    EXPECT_TRUE(platform.messageTexts().isEmpty())
        << platform.messageTexts().join(u'|').toStdString();
}

TEST_F(DroppedFilesTest, FoldersAndFilesElsewhereAreNamedInOneMessageAfterTheFilesOpen) {
    const QStringList a = dataFiles(QStringLiteral("a"), 1);
    // The folder stands ahead of the file in the drop, which shows that an item that cannot be
    // opened does not stop the ones after it.
    std::vector<DroppedItem> items = local({dir.file(QStringLiteral("a")), a[0]});
    items.push_back({QStringLiteral("https://example.org/x.dat"), false});
    items.push_back({QStringLiteral("sftp://host/y.dat"), false});
    OpenDroppedFiles(p, items);
    EXPECT_EQ(p.forms.OpenDataCount, 1);
    ASSERT_EQ(platform.messageTexts().size(), 1);
    // Names with the same reason are listed together above one sentence, and a blank line
    // separates the two reasons.
    EXPECT_EQ(platform.messageTexts()[0],
              u'「' + dir.file(QStringLiteral("a")) +
                  QStringLiteral("」\nフォルダーは開けません。\n\n") +
                  QStringLiteral("「https://example.org/x.dat」\n「sftp://host/y.dat」\n"
                                 "このコンピューター上のファイルではないので開けません。"));
}

TEST_F(DroppedFilesTest, ManyFilesGiveTheWindowLimitsMessageOnceAndNothingMore) {
    struct Case {
        const char* what;
        // Holds the number of files for each folder. In {49, 1, 1, 1} the second folder takes the
        // fiftieth window, the third meets the limit, and the fourth must not repeat the message.
        std::vector<int> perFolder;
    };
    const Case cases[] = {
        {"a thousand in one folder", {1000}},
        {"three folders past the limit", {20, 20, 20}},
        {"a folder that fills the windows exactly, then another", {50, 1}},
        {"windows all taken before a second folder", {49, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and program for each case keep the count of open windows at zero to begin
        // with.
        test::TempDir folder;
        test::FakePlatform fresh;
        test::FakeFrame freshFrame;
        Program q{fresh, &freshFrame};
        q.menu.topMenusEnabled = true;
        std::vector<DroppedItem> items;
        for (size_t f = 0; f < c.perFolder.size(); ++f)
            for (int i = 1; i <= c.perFolder[f]; ++i)
                items.push_back({folder.writeLines(
                                     QStringLiteral("%1/%2.dat").arg(f).arg(i),
                                     {QStringLiteral("NetName=PC-VAN"), QStringLiteral("   1.X")}),
                                 true});
        OpenDroppedFiles(q, items);
        EXPECT_EQ(q.forms.OpenDataCount, 50);
        EXPECT_EQ(fresh.messageTexts(),
                  QStringList{QStringLiteral("50個以上ウィンドウを表示できません。")});
    }
}

TEST_F(DroppedFilesTest, RefusedWhileAModalWindowOrStartUpIsOn) {
    EXPECT_TRUE(DropsAccepted(p));
    platform.modal = true;
    EXPECT_FALSE(DropsAccepted(p));
    // The modal state is cleared before the menus are disabled, so each condition is shown to
    // refuse drops by itself.
    platform.modal = false;
    p.menu.topMenusEnabled = false;
    EXPECT_FALSE(DropsAccepted(p));
}

// A name is a pattern only when someone typed it and it names nothing: a dropped name is
// always the one file, an existing name is that file wherever it comes from.
TEST_F(DroppedFilesTest, ANameWithAWildcardIsAPatternOnlyWhenTypedAndNotAFile) {
    const QStringList lines{QStringLiteral("NetName=PC-VAN"), QStringLiteral("   1.X")};
    // This file really has a star in its name, which Windows does not permit, so the test needs a
    // file system that accepts it. The "*.DAT" case also relies on upper and lower case being
    // distinct there; otherwise it would name this file.
    const QString star = dir.writeLines(QStringLiteral("d/*.dat"), lines);
    const QString a = dir.writeLines(QStringLiteral("d/a.dat"), lines);
    const QString b = dir.writeLines(QStringLiteral("d/b.dat"), lines);
    const QString notFound = QStringLiteral("」\nファイルが見つかりません。");
    // The expected paths are in slot order. The star sorts before the letters, so a matched
    // pattern opens "*.dat" first, then "a.dat" and "b.dat".
    const struct {
        const char* name;
        bool dropped;
        QStringList opened;
        QStringList said;
    } cases[] = {
        {"*.dat", true, {star}, {}},
        {"*.dat", false, {star}, {}},
        // No such name: typed, it is matched ignoring case, in name order.
        {"*.DAT", false, {star, a, b}, {}},
        {"?.dat", false, {star, a, b}, {}},
        {"?.dat", true, {}, {u'「' + dir.file(QStringLiteral("d/?.dat")) + notFound}},
        {"c*.dat", true, {}, {u'「' + dir.file(QStringLiteral("d/c*.dat")) + notFound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.dropped ? " dropped" : " typed"));
        test::FakePlatform fresh;
        test::FakeFrame freshFrame;
        Program q{fresh, &freshFrame};
        q.menu.topMenusEnabled = true;
        const QString path = dir.file(QStringLiteral("d/") + QString::fromUtf8(c.name));
        // The same path goes through either entry point, so a difference in the result comes from
        // how the name arrived.
        if (c.dropped)
            OpenDroppedFiles(q, local({path}));
        else
            OpenFiles(q, path);
        QStringList opened;
        for (int f = 1; f <= FormTable::kMaxData; ++f)
            if (q.forms[f].inUse())
                opened << q.forms[f].path;
        EXPECT_EQ(opened, c.opened) << opened.join(u' ').toStdString();
        EXPECT_EQ(fresh.messageTexts(), c.said) << fresh.messageTexts().join(u'|').toStdString();
    }
}

TEST_F(DroppedFilesTest, TwelveDroppedFoldersAreTenNamedAndTheRestCounted) {
    QStringList folders;
    for (int i = 1; i <= 12; ++i) {
        folders << dir.file(QStringLiteral("f%1").arg(i, 2, 10, QChar(u'0')));
        // The folders have to exist, because a name that is not there gets the message for files
        // not found instead.
        QDir().mkpath(folders.back());
    }
    OpenDroppedFiles(p, local(folders));
    QString named;
    for (int i = 0; i < 10; ++i)
        named += u'「' + folders[i] + QStringLiteral("」\n");
    // Ten names are written out and the remaining 12 - 10 = 2 appear as a count, followed by one
    // shared reason.
    EXPECT_EQ(platform.messageTexts(),
              QStringList{named + QStringLiteral("ほか2個\nフォルダーは開けません。")});
    EXPECT_EQ(p.forms.OpenDataCount, 0);
}
