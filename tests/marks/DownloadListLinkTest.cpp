// SPDX-License-Identifier: GPL-3.0-or-later
// A download list whose name is taken by a symbolic link that leads nowhere: the name is the
// user's, so it is replaced only after the overwrite question.
#include "marks/MacroDialog.h"

#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Confirms the same download list twice over a link whose target does not exist, answering the
// overwrite question first with No and then with Yes. One newly marked entry in form 1 gives net 1
// a list to write, named NI960331.DAT after the date passed to load(). Answers are queued on the
// fake platform before each onOk(), so an empty queue afterwards shows that the question came. No
// leaves the dialog open, which is what lets the second attempt use the same one.
TEST(DownloadListName, ADanglingLinkIsAskedAboutAndYesReplacesTheLinkWithTheList) {
    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
    p.setFrame(&frame);
    p.programFolder = dir.path() + QStringLiteral("/home/");
    const QString out = dir.file(QStringLiteral("out"));
    QDir().mkpath(out);
    FormSlot& s = p.forms[1];
    s.caption = QStringLiteral("NIFTY-Serve [F1.DAT]");
    s.net = 1;
    s.Command = QStringLiteral("FGAL/3");
    p.forms.appendEntry(1, QStringLiteral("1"), MarkState::NewMark);
    ++p.forms.OpenDataCount;

    const QString list = out + QStringLiteral("/NI960331.DAT");
    const QString target = dir.file(QStringLiteral("gone.dat"));
    // An existence check follows the link and reports nothing there, so the name can only be seen
    // as taken by looking at the link itself.
    ASSERT_TRUE(QFile::link(target, list));
    const QString question = list + QStringLiteral("\nこのファイルはすでに存在します。");

    MacroDialog d(p);
    d.load(QDate(1996, 3, 31));
    d.onDir(out);
    fake.answer(Answer::No, question);
    d.onOk();
    EXPECT_TRUE(fake.answers.empty()) << "the question was asked";
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(QFileInfo(list).isSymLink()) << "No keeps the link";
    EXPECT_FALSE(QFileInfo::exists(target));

    fake.answer(Answer::Yes, question);
    d.onOk();
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(QFileInfo(list).isSymLink());
    EXPECT_TRUE(cp932::decode(dir.read(list)).startsWith(QStringLiteral("[AUTOMATE.MAC")));
    // Opening the link for writing would have created the target, so its absence shows that the
    // link itself was replaced.
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is written where the link pointed";
}

} // namespace
} // namespace kestrin
