// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/MacroDialog.h"

#include "marks/DirDialog.h"
#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using M = MarkState;

// Gives each test a Program with fake surroundings, an existing output folder already set as
// MacroDir and a sound for finished lists. The sound doubles as a sign of success: a test can tell
// from fake.sounds whether the lists were all written.
class MacroDialogTest : public ::testing::Test {
protected:
    MacroDialogTest() {
        p.setFrame(&frame);
        p.programFolder = dir.path() + QStringLiteral("/home/");
        p.settings.MacroDir = out();
        QDir().mkpath(out());
        p.settings.soundFiles[DownList] = QStringLiteral("/x/down.wav");
    }
    QString out() const { return dir.path() + QStringLiteral("/out"); }

    // A data file of a net with entries given as (text, mark).
    void addFile(int form, int net, const QString& command,
                 const std::vector<std::pair<QString, M>>& entries) {
        // Which list an entry goes to depends on s.net. The caption is only text, and one test
        // changes it to show that.
        FormSlot& s = p.forms[form];
        s.caption = p.nets.name(net) + QStringLiteral(" [F%1.DAT]").arg(form);
        s.net = net;
        s.Command = command;
        for (const auto& [text, mark] : entries)
            p.forms.appendEntry(form, text, mark);
        ++p.forms.OpenDataCount;
    }
    // The lists are written in code page 932, so they are decoded before being compared with
    // Unicode text.
    QString list(const QString& name) const { return cp932::decode(dir.read(out() + u'/' + name)); }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    // Declared after fake, from which it is built, and destroyed before fake and frame.
    Program p{fake};
    const QDate day{1996, 3, 31};
};

TEST_F(MacroDialogTest, LoadCountsNewMarksPerNetAndNamesTheFilesByTheDay) {
    addFile(1, 2, QStringLiteral("A"), {{QStringLiteral("1"), M::NewMark}});
    addFile(2, 2, QStringLiteral("B"),
            {{QStringLiteral("2"), M::NewMark}, {QStringLiteral("3"), M::NewMark}});
    // An entry with an existing mark is not counted, so net 1 shows none and its controls are
    // disabled. Net 2 adds up two forms, 1 + 2 = 3.
    addFile(3, 1, QStringLiteral("C"), {{QStringLiteral("4"), M::ExistingMark}});
    MacroDialog d(p);
    d.load(day);
    EXPECT_EQ(d.fileNames[0], QStringLiteral("NI960331.DAT"));
    // Index 4 belongs to net 5, as the arrays start at 0.
    EXPECT_EQ(d.fileNames[4], QStringLiteral("TK960331.DAT"));
    EXPECT_EQ(d.checkCaptions[0], QStringLiteral("NIFTY-Serve (なし)"));
    EXPECT_FALSE(d.checked[0] || d.checkEnabled[0] || d.fileEnabled[0]);
    EXPECT_EQ(d.checkCaptions[1], QStringLiteral("PC-VAN (3個)"));
    EXPECT_TRUE(d.checked[1] && d.checkEnabled[1] && d.fileEnabled[1]);
    EXPECT_EQ(d.dir, out());
    EXPECT_TRUE(d.okEnabled);
}

TEST_F(MacroDialogTest, OkNeedsACheckedNamedNetAndAnAbsoluteFolder) {
    addFile(1, 1, QStringLiteral("A"), {{QStringLiteral("1"), M::ExistingMark}});
    MacroDialog d(p);
    d.load(day);
    EXPECT_FALSE(d.okEnabled); // no new marks anywhere
    // The dialog does not follow changes to the marks by itself. Loading it again counts them
    // anew.
    p.forms.changeMark(1, 1, M::NewMark);
    d.load(day);
    EXPECT_TRUE(d.okEnabled);
    d.onFileName(0, QString());
    EXPECT_FALSE(d.okEnabled);
    d.onFileName(0, QStringLiteral("X.DAT"));
    // A relative folder disables OK at once. The check looks at the form of the path, which is why
    // "/" is accepted below.
    d.onDir(QStringLiteral("out"));
    EXPECT_FALSE(d.okEnabled);
    d.onDir(QStringLiteral("/"));
    EXPECT_TRUE(d.okEnabled);
    d.onCheck(0, false);
    EXPECT_FALSE(d.okEnabled);
}

TEST_F(MacroDialogTest, WritesOneListPerNetInFormOrderWithItemNumbers) {
    // A user net named like a built-in one never joins its list; nor do other nets.
    p.nets[6].name = QStringLiteral("PC-VAN2");
    // Only the three new marks are listed, in entry order: "  12 " gives 12, "00034" gives 34 and
    // "5 abc" gives 5. The existing mark and the unmarked entry are left out.
    addFile(1, 2, QStringLiteral("PCVAN/SIG/LIB1"),
            {{QStringLiteral("  12 ABC"), M::NewMark},
             {QStringLiteral("00034 DEF"), M::NewMark},
             {QStringLiteral("00099 old"), M::ExistingMark},
             {QStringLiteral("00100 none"), M::Unmarked},
             {QStringLiteral("5 abc GHI"), M::NewMark}});
    addFile(2, 6, QStringLiteral("USER"), {{QStringLiteral("7"), M::NewMark}});
    p.forms[2].caption = QStringLiteral("PC-VAN [USER.DAT]");
    // A second form of the same net adds a line of its own to the same list, after the line of
    // form 1.
    addFile(3, 2, QStringLiteral("PCVAN/SIG/LIB2"), {{QStringLiteral("1.5"), M::NewMark}});
    // Net 5 pads its numbers with "･". The padding is skipped, so the first entry gives 12, and an
    // entry with nothing but padding gives 0.
    addFile(4, 5, QStringLiteral("CG"),
            {{QStringLiteral("･･･12 x"), M::NewMark}, {QStringLiteral("･････ y"), M::NewMark}});
    MacroDialog d(p);
    d.load(day);
    // The closing slash is dropped again, as the check of d.dir below shows.
    d.onDir(out() + u'/');
    d.onOk();
    EXPECT_TRUE(d.ended() && d.written);
    EXPECT_EQ(d.dir, out());
    EXPECT_EQ(list(QStringLiteral("PC960331.DAT")),
              QStringLiteral("[AUTOMATE.MAC PC-VAN]\r\nPCVAN/SIG/LIB1 12,34,5\r\n"
                             "PCVAN/SIG/LIB2 1.5\r\n"));
    EXPECT_EQ(list(QStringLiteral("TK960331.DAT")),
              QStringLiteral("[AUTOMATE.MAC 東京BBS]\r\nCG 12,0\r\n"));
    // Net 1 has no marks, so no empty list is made for it.
    EXPECT_FALSE(QFileInfo::exists(out() + QStringLiteral("/NI960331.DAT")));
    EXPECT_EQ(p.forms[1].newMarks, 3); // marks stay as they were
    EXPECT_FALSE(p.forms[1].changed);
    EXPECT_EQ(fake.sounds, QStringList{QStringLiteral("/x/down.wav")});
    EXPECT_EQ(p.settings.MacroDir, out());
}

TEST_F(MacroDialogTest, ANoToAnyOverwriteWritesNothingAndKeepsTheDialogOpen) {
    addFile(1, 1, QStringLiteral("FGAL/3"), {{QStringLiteral("1"), M::NewMark}});
    addFile(2, 2, QStringLiteral("SIG"), {{QStringLiteral("2"), M::NewMark}});
    dir.write(QStringLiteral("out/PC960331.DAT"), "old");
    // MacroDir starts out different from the folder chosen below, so the test can see whether it
    // was saved.
    p.settings.MacroDir = QStringLiteral("/elsewhere");
    MacroDialog d(p);
    d.load(day);
    d.onDir(out());
    fake.answer(Answer::No, out() + QStringLiteral("/PC960331.DAT\nこのファイルはすでに存在し"
                                                   "ます。\n\n上書きしますか？"));
    d.onOk();
    EXPECT_FALSE(d.ended());
    // This list had no file in its way and still was not written. The overwrite questions must
    // therefore be settled before the first list is written.
    EXPECT_FALSE(QFileInfo::exists(out() + QStringLiteral("/NI960331.DAT")));
    EXPECT_EQ(dir.read(out() + QStringLiteral("/PC960331.DAT")), QByteArray("old"));
    EXPECT_TRUE(fake.sounds.isEmpty());
    EXPECT_EQ(p.settings.MacroDir, QStringLiteral("/elsewhere"));
    EXPECT_EQ(fake.shown.back().box.icon, Icon::Exclamation);

    // The dialog kept its state, so a second OK asks again and this time writes the lists.
    fake.answer(Answer::Yes);
    d.onOk();
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(list(QStringLiteral("PC960331.DAT")),
              QStringLiteral("[AUTOMATE.MAC PC-VAN]\r\nSIG 2\r\n"));
}

TEST_F(MacroDialogTest, FolderChecksAndTheDefaultFolder) {
    addFile(1, 1, QStringLiteral("A"), {{QStringLiteral("1"), M::NewMark}});
    MacroDialog d(p);
    d.load(day);
    // A folder the user typed is not created: OK reports it as missing and the dialog stays open.
    d.onDir(out() + QStringLiteral("/missing"));
    d.onOk();
    EXPECT_EQ(fake.messageTexts().back(), QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘが存在しません。"));
    EXPECT_EQ(fake.shown.back().box.icon, Icon::Critical);
    EXPECT_FALSE(d.ended());

    // The program's DOWNDATA folder is offered when none is set, and made when missing.
    p.settings.MacroDir.clear();
    // load() takes the folder from the settings again. With none set it falls back to DOWNDATA,
    // added directly to programFolder, which ends in a slash.
    d.load(day);
    EXPECT_EQ(d.dir, p.programFolder + QStringLiteral("DOWNDATA"));
    d.onOk();
    EXPECT_TRUE(d.ended());
    // The fixture makes no DOWNDATA folder, so OK created it, unlike the missing folder typed
    // above.
    EXPECT_TRUE(QFileInfo::exists(p.programFolder + QStringLiteral("DOWNDATA/NI960331.DAT")));
}

TEST_F(MacroDialogTest, AFailedWriteIsShownAndKeepsMacroDir) {
    addFile(1, 1, QStringLiteral("A"), {{QStringLiteral("1"), M::NewMark}});
    addFile(2, 4, QStringLiteral("50"), {{QStringLiteral("2"), M::NewMark}});
    // A folder of that name cannot be opened as a file, so the list of net 4 fails while that of
    // net 1 can still be written.
    QDir().mkpath(out() + QStringLiteral("/YU960331.DAT")); // a folder in the way
    p.settings.MacroDir = QStringLiteral("/before");
    MacroDialog d(p);
    d.load(day);
    d.onDir(out());
    d.onOk();
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(
        fake.messageTexts().back().startsWith(u'「' + out() + QStringLiteral("/YU960331.DAT」\n")));
    EXPECT_TRUE(QFileInfo::exists(out() + QStringLiteral("/NI960331.DAT"))); // the rest ran
    // One failed list is enough to hold back the sound and the saving of the folder, even though
    // another list was written.
    EXPECT_TRUE(fake.sounds.isEmpty());
    EXPECT_EQ(p.settings.MacroDir, QStringLiteral("/before"));
}

TEST_F(MacroDialogTest, TwoNetsGivenOneFileNameKeepTheFirstListAndReportTheSecond) {
    addFile(1, 1, QStringLiteral("FGAL/3"), {{QStringLiteral("1"), M::NewMark}});
    addFile(2, 5, QStringLiteral("CG"), {{QStringLiteral("･1205"), M::NewMark}});
    p.settings.MacroDir = QStringLiteral("/before");
    MacroDialog d(p);
    d.load(day);
    // Index 4 is net 5, which now has the same file name as net 1. No such file exists beforehand,
    // so the clash arises only while the lists are being written.
    d.onFileName(4, QStringLiteral("NI960331.DAT"));
    d.onDir(out());
    d.onOk();
    EXPECT_FALSE(d.ended());
    // The first list is intact and holds nothing of net 5's entry 1205. The second is reported by
    // its path, like a list that cannot be written.
    EXPECT_EQ(list(QStringLiteral("NI960331.DAT")),
              QStringLiteral("[AUTOMATE.MAC NIFTY-Serve]\r\nFGAL/3 1\r\n"));
    EXPECT_TRUE(
        fake.messageTexts().back().startsWith(u'「' + out() + QStringLiteral("/NI960331.DAT」\n")));
    EXPECT_TRUE(fake.sounds.isEmpty());
    EXPECT_EQ(p.settings.MacroDir, QStringLiteral("/before"));
}

TEST_F(MacroDialogTest, BrowseTakesTheChosenFolder) {
    addFile(1, 1, QStringLiteral("A"), {{QStringLiteral("1"), M::NewMark}});
    MacroDialog d(p);
    d.load(day);
    // Cancelling the chooser leaves the folder that load() put there.
    frame.onDir = [](DirDialog& dd) { dd.onCancel(); };
    d.onBrowse();
    EXPECT_EQ(d.dir, out());
    // The new callback goes to another folder and accepts it, and onBrowse() copies that choice
    // into the dialog.
    frame.onDir = [&](DirDialog& dd) {
        dd.onDirChanged(dir.path());
        dd.onOk();
    };
    d.onBrowse();
    EXPECT_EQ(d.dir, dir.path());
}

// Characters after the fifth are ignored, so "123456" gives 12345. In "･1 2 3" for net 5 the first
// five are "･1 2 ", and without the padding and blanks that is 12. The padding is skipped for net
// 5 but not for net 1, where "･･･12" has no number at its start and gives 0. An empty entry also
// gives 0, and "-0" loses its sign.
TEST(DownloadItemNumber, ReadsTheFirstFiveCharacters) {
    struct Case {
        const char16_t* entry;
        int net;
        const char16_t* number;
    } cases[] = {{u"  12 x", 1, u"12"},    {u"00034", 2, u"34"}, {u"5 abc", 1, u"5"},
                 {u"123456", 1, u"12345"}, {u"･･･12", 5, u"12"}, {u"･････", 5, u"0"},
                 {u"･･･12", 1, u"0"},      {u"-0", 1, u"0"},     {u"", 1, u"0"},
                 {u"1E99", 1, u"1"},       {u"･1 2 3", 5, u"12"}};
    for (const Case& c : cases)
        EXPECT_EQ(downloadItemNumber(QString::fromUtf16(c.entry), c.net),
                  QString::fromUtf16(c.number))
            << QString::fromUtf16(c.entry).toStdString();
}

} // namespace
} // namespace kestrin
