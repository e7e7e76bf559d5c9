// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LibraryInfoDialog.h"

#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Gives each test a data form in slot 1 and a result form in slot -1, with slot 1 current. The
// frame is attached in the constructor body, when both it and p have been built, rather than
// handed to p's constructor.
class LibraryInfoDialogTest : public ::testing::Test {
protected:
    LibraryInfoDialogTest() { p.setFrame(&frame); }

    // A data file of NIFTY-Serve in slot 1 and a search result of PC-VAN in slot -1.
    void SetUp() override {
        FormSlot& d = p.forms[1];
        d.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
        d.path = QStringLiteral("/data/A.DAT");
        d.net = 1;
        d.Command = QStringLiteral("FGAL/3");
        d.Msg1 = QStringLiteral("Forum");
        d.Msg2 = QStringLiteral("Library 3");
        FormSlot& r = p.forms[-1];
        r.caption = QStringLiteral("PC-VAN [検索結果]");
        r.net = 2;
        r.Msg1 = QStringLiteral("result 1");
        // load takes its form from CurrentForm, so this must be set before a dialog is loaded.
        p.CurrentForm = 1;
    }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(LibraryInfoDialogTest, LoadShowsTheFormsLibraryInformation) {
    LibraryInfoDialog d(p);
    d.load();
    // The dialog's own title is followed by the bracketed part of the form's caption; the net name
    // before the bracket is dropped.
    EXPECT_EQ(d.caption, QStringLiteral("ライブラリ情報変更 [A.DAT]"));
    EXPECT_EQ(d.netNames, (QStringList{QStringLiteral("NIFTY-Serve"), QStringLiteral("PC-VAN"),
                                       QStringLiteral("People"), QStringLiteral("ゆいNET"),
                                       QStringLiteral("東京BBS")}));
    EXPECT_EQ(d.selectedNet, 0);
    EXPECT_TRUE(d.commandEnabled);
    EXPECT_EQ(d.command, QStringLiteral("FGAL/3"));
    EXPECT_EQ(d.msg1, QStringLiteral("Forum"));
    EXPECT_EQ(d.msg2, QStringLiteral("Library 3"));
    EXPECT_FALSE(d.addNetEnabled);
    // A depth of zero with more than zero calls shows that load turned the wait state on and also
    // off again.
    EXPECT_EQ(fake.waitDepth, 0);
    EXPECT_GT(fake.waitCalls, 0);
    EXPECT_TRUE(fake.shown.empty());
}

TEST_F(LibraryInfoDialogTest, SelectionCountsOnlyNamedNets) {
    struct Case {
        int formNet;
        int expected;
    };
    // Unnamed nets get no row, so rows and net numbers drift apart: with 2 emptied and 8 named,
    // rows 0 to 4 stand for nets 1, 3, 4, 5 and 8.
    p.nets[2].name.clear();
    p.nets[8].name = QStringLiteral("Eighth");
    // Net 4 is therefore row 2 and net 8 row 4. Net 2, now nameless, and net 0, meaning none, both
    // fall back to row 0.
    for (const Case c : {Case{4, 2}, Case{8, 4}, Case{2, 0}, Case{0, 0}}) {
        p.forms[1].net = c.formNet;
        LibraryInfoDialog d(p);
        d.load();
        ASSERT_EQ(d.netNames.size(), 5);
        EXPECT_EQ(d.netNames[4], QStringLiteral("Eighth"));
        EXPECT_EQ(d.selectedNet, c.expected) << "net " << c.formNet;
        // netOfEntry must undo the translation; the two fallback cases come back as net 1, the net
        // of row 0.
        EXPECT_EQ(d.netOfEntry(d.selectedNet), c.formNet == 2 || c.formNet == 0 ? 1 : c.formNet);
    }
}

TEST_F(LibraryInfoDialogTest, CaptionWithoutBracketKeepsTheDialogsOwn) {
    p.forms[1].caption = QStringLiteral("NIFTY-Serve");
    LibraryInfoDialog d(p);
    d.load();
    EXPECT_EQ(d.caption, QStringLiteral("ライブラリ情報変更"));
}

TEST_F(LibraryInfoDialogTest, OkChangesNetAndTextsAndMarksTheFileChanged) {
    LibraryInfoDialog d(p);
    d.load();
    p.CurrentForm = -1; // the dialog keeps to the form it loaded
    d.selectedNet = 1;  // PC-VAN
    d.command = QStringLiteral("  sig/abc 1 ");
    d.msg1 = QStringLiteral("  leading blanks stay ");
    d.msg2 = QString();
    d.onOk();
    const FormSlot& s = p.forms[1];
    EXPECT_EQ(p.CurrentForm, 1);
    EXPECT_EQ(s.net, 2);
    EXPECT_EQ(s.Command, QStringLiteral("SIG/ABC 1"));
    EXPECT_EQ(s.Msg1, QStringLiteral("  leading blanks stay "));
    EXPECT_EQ(s.Msg2, QString());
    EXPECT_TRUE(p.NetSetDone);
    EXPECT_EQ(s.caption, QStringLiteral("PC-VAN [A.DAT]"));
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.windowCaption(), QStringLiteral("*PC-VAN [A.DAT]"));
    EXPECT_EQ(frame.repaints[1 + 25], 1);
    EXPECT_TRUE(d.ended() && d.accepted());
}

TEST_F(LibraryInfoDialogTest, FileWithoutNetGetsItsNetButKeepsItsCaptionForTheLoader) {
    // A file still being loaded looks like this: net 0 and a caption with nothing before the
    // bracket.
    FormSlot& s = p.forms[1];
    s.caption = QStringLiteral(" [B.DAT]");
    s.net = 0;
    s.Command.clear();
    LibraryInfoDialog d(p);
    d.load();
    EXPECT_EQ(d.caption, QStringLiteral("ライブラリ情報変更 [B.DAT]"));
    EXPECT_EQ(d.selectedNet, 0);
    d.selectedNet = 3; // ゆいNET
    d.command = QStringLiteral("yui");
    d.onOk();
    EXPECT_EQ(s.net, 4);
    EXPECT_EQ(s.Command, QStringLiteral("YUI"));
    EXPECT_EQ(s.caption, QStringLiteral(" [B.DAT]"));
    // Only the net, the texts and NetSetDone are set here. The caption, the changed flag and the
    // repaint are left alone, since the loader continues once it sees NetSetDone.
    EXPECT_FALSE(s.changed);
    EXPECT_TRUE(p.NetSetDone);
    EXPECT_EQ(frame.repaints[1 + 25], 0);
}

TEST_F(LibraryInfoDialogTest, ResultWindowKeepsItsCommandButTakesNetAndMessages) {
    p.forms[-1].Command = QStringLiteral("untouched");
    p.CurrentForm = -1;
    LibraryInfoDialog d(p);
    d.load();
    EXPECT_FALSE(d.commandEnabled);
    EXPECT_EQ(d.command, QString());
    EXPECT_EQ(d.caption, QStringLiteral("ライブラリ情報変更 [検索結果]"));
    EXPECT_EQ(d.selectedNet, 1);
    // The command field is disabled for a result form, and text that gets into it all the same
    // must not reach the slot.
    d.command = QStringLiteral("typed anyway");
    d.selectedNet = 4; // 東京BBS
    d.msg2 = QStringLiteral("two");
    d.onOk();
    const FormSlot& r = p.forms[-1];
    EXPECT_EQ(r.Command, QStringLiteral("untouched"));
    EXPECT_EQ(r.net, 5);
    EXPECT_EQ(r.Msg2, QStringLiteral("two"));
    EXPECT_EQ(r.caption, QStringLiteral("東京BBS [検索結果]"));
    EXPECT_TRUE(r.changed);
}

TEST_F(LibraryInfoDialogTest, ANetNameWithBlanksIsReplacedWhole) {
    // The old name is cut as a whole and not at its first blank, which would leave "Net" standing
    // in the new caption.
    p.nets[6].name = QStringLiteral("My Net");
    FormSlot& d = p.forms[1];
    d.net = 6;
    d.caption = QStringLiteral("My Net [A.DAT]");
    LibraryInfoDialog dialog(p);
    dialog.load();
    dialog.selectedNet = 0; // NIFTY-Serve
    dialog.onOk();
    EXPECT_EQ(d.caption, QStringLiteral("NIFTY-Serve [A.DAT]"));
}

TEST_F(LibraryInfoDialogTest, CancelChangesNothing) {
    const FormSlot before = p.forms[1];
    LibraryInfoDialog d(p);
    d.load();
    d.selectedNet = 2;
    d.command = QStringLiteral("x");
    d.msg1 = QStringLiteral("y");
    d.onCancel();
    const FormSlot& s = p.forms[1];
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(d.accepted());
    EXPECT_EQ(s.net, before.net);
    EXPECT_EQ(s.Command, before.Command);
    EXPECT_EQ(s.Msg1, before.Msg1);
    EXPECT_EQ(s.caption, before.caption);
    EXPECT_FALSE(s.changed);
    EXPECT_FALSE(p.NetSetDone);
}

TEST_F(LibraryInfoDialogTest, AddedNetCanBeChosenAtOnce) {
    LibraryInfoDialog d(p);
    d.load();
    d.onAddNet(); // no net dialog yet: nothing happens
    EXPECT_EQ(d.netNames.size(), 5);

    // Stands in for the net dialog by naming net 6; onAddNet must read the names again after it
    // returns for the sixth row to appear.
    d.netAddDialog = [&] { p.nets[6].name = QStringLiteral("Sixth"); };
    d.addNetEnabled = true;
    d.onAddNet();
    ASSERT_EQ(d.netNames.size(), 6);
    EXPECT_EQ(d.netNames[5], QStringLiteral("Sixth"));
    EXPECT_EQ(d.selectedNet, 0) << "the form's own net is selected again";
    d.selectedNet = 5;
    d.onOk();
    EXPECT_EQ(p.forms[1].net, 6);
    EXPECT_EQ(p.forms[1].caption, QStringLiteral("Sixth [A.DAT]"));
}

TEST_F(LibraryInfoDialogTest, MenuCommandClearsTheHintAndRunsTheDialogOnTheCurrentForm) {
    p.status.hint = QStringLiteral("some hint");
    // The frame calls this in place of showing the dialog. load has already run by then, as the
    // filled command shows.
    frame.onNetSet = [&](LibraryInfoDialog& d) {
        EXPECT_EQ(d.form(), 1);
        EXPECT_EQ(d.command, QStringLiteral("FGAL/3"));
        d.msg2 = QStringLiteral("renamed");
        d.onOk();
    };
    LibraryInfoCommand(p);
    EXPECT_EQ(frame.netSetDialogs, 1);
    EXPECT_TRUE(p.status.hint.isEmpty());
    EXPECT_EQ(p.forms[1].Msg2, QStringLiteral("renamed"));
}

} // namespace
} // namespace kestrin
