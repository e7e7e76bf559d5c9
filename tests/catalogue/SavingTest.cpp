// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Saving.h"

#include "catalogue/Opening.h"
#include "program/Program.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace kestrin;

namespace {

// Checks what saving and closing do to the file on disk, the form slot, the totals and the
// settings. The helpers put a slot in place, either by opening a sample file or by filling in a
// never saved one by hand, and make it CurrentForm, on which the save commands act. Tests then
// queue dialog results and answers in the order they will be asked for, and run a command.
// CloseWindow builds on the same saving path, and stopFlag carries a cancelled or failed close on
// to whatever asked for it. Cases that need a full disk or another user run in a child process.
class SavingTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};

    // Builds the bytes a data file must hold: each line in code page 932 with CR LF behind it, the
    // last one included. The same helper writes the samples and states the expected result, so
    // files are compared byte for byte.
    QByteArray lines(const QStringList& l) const {
        QByteArray b;
        for (const QString& s : l) {
            cp932::encodeAppend(s, b);
            b += "\r\n";
        }
        return b;
    }
    // Opens a NIFTY-Serve file with three entries, the middle one marked, as CurrentForm.
    int openSample(const QString& name) {
        const QString path = dir.write(
            name, lines({QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
                         QStringLiteral("Msg1=フォーラム"), QStringLiteral("   3  c"),
                         QStringLiteral("*   2  b"), QStringLiteral("   1  a")}));
        OpenFiles(p, path);
        return p.CurrentForm;
    }
    // A slot as the log import leaves it: never saved, a proposed name.
    int importSlot(const QString& proposed) {
        // Fills a slot without any file behind it. The star before the proposed name makes the
        // first save ask for a name, and net 1 is NIFTY-Serve, to match the caption.
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.net = 1;
        s.Command = QStringLiteral("FGAL/3");
        s.caption = QStringLiteral("NIFTY-Serve [New File]");
        s.path = u'*' + proposed;
        s.changed = true;
        p.forms.appendEntry(f, QStringLiteral("   1  new"), MarkState::Unmarked);
        // Closing counts a window down, so a slot set up by hand has to be counted up here, or the
        // count would be wrong after CloseWindow.
        ++p.forms.OpenDataCount;
        p.CurrentForm = f;
        return f;
    }
    QStringList texts() const { return platform.messageTexts(); }
};

TEST_F(SavingTest, SaveWritesTheFileAndClearsTheChangeMarker) {
    const int f = openSample(QStringLiteral("abc.dat"));
    // Entry 1 is the first line of the sample, "   3  c". Its new mark appears in the file as a
    // star put before the whole text, "*   3  c", while the header lines and the other entries
    // come back unchanged.
    p.forms.changeMark(f, 1, MarkState::NewMark);
    ASSERT_TRUE(p.forms[f].changed);
    SaveCommand(p);
    EXPECT_EQ(dir.read(QStringLiteral("abc.dat")),
              lines({QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
                     QStringLiteral("Msg1=フォーラム"), QStringLiteral("*   3  c"),
                     QStringLiteral("*   2  b"), QStringLiteral("   1  a")}));
    EXPECT_FALSE(p.forms[f].changed);
    EXPECT_EQ(p.forms[f].mark(1), MarkState::NewMark) << "without SaveChange the row stays red";
    EXPECT_TRUE(platform.shown.empty());
    EXPECT_EQ(platform.waitDepth, 0);
    // BackFile is off in this test, so the old text is not kept under another name.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("abc.bak"))));
}

TEST_F(SavingTest, SaveChangeTurnsNewMarksIntoExistingOnes) {
    p.settings.options.SaveChange = true;
    const int f = openSample(QStringLiteral("abc.dat"));
    p.forms.changeMark(f, 1, MarkState::NewMark);
    // Entries 1 and 3 get new marks and entry 2 came from the file with one, so after the save all
    // three count as existing: 2 new and 1 existing become 0 and 3.
    p.forms.changeMark(f, 3, MarkState::NewMark);
    ASSERT_EQ(p.forms.totals().newMarks, 2);
    ASSERT_TRUE(SaveForm(p));
    // Counting a star right after a line end finds just the stars that begin a line. The first
    // line is a header, so none is missed.
    EXPECT_EQ(dir.read(QStringLiteral("abc.dat")).count("\r\n*"), 3);
    EXPECT_EQ(p.forms[f].newMarks, 0);
    EXPECT_EQ(p.forms[f].existingMarks, 3);
    // The slot and the table keep separate counts, and the conversion has to move both together.
    EXPECT_EQ(p.forms.totals().newMarks, 0);
    EXPECT_EQ(p.forms.totals().existingMarks, 3);
    EXPECT_EQ(p.forms[f].mark(3), MarkState::ExistingMark);
    EXPECT_FALSE(p.forms[f].changed);
    // The save refreshes the status counter itself; each number is set to a width of five.
    EXPECT_EQ(p.status.counters[1], u"    3/    3");
}

TEST_F(SavingTest, BackupFile) {
    p.settings.options.BackFile = true;
    // Pairs a file with the backup expected from its save. The extension is replaced, or added
    // where there is none. In "my.folder/readme" the dot belongs to the folder, so it must not be
    // taken for the start of an extension.
    struct Case {
        const char* name;
        const char* backup; // empty: none is made
    } cases[] = {{"abc.dat", "abc.bak"},
                 {"readme", "readme.bak"},
                 {"old.bak", ""},
                 // Letter case makes another file: ABC.BAK is backed up to ABC.bak.
                 {"ABC.BAK", "ABC.bak"},
                 {"my.folder/readme", "my.folder/readme.bak"}};
    for (const Case& c : cases) {
        const int f = openSample(QString::fromUtf8(c.name));
        // The text is read before the change, because the backup has to hold the file as it was
        // before this save.
        const QByteArray before = dir.read(QString::fromUtf8(c.name));
        p.forms.changeMark(f, 1, MarkState::NewMark);
        ASSERT_TRUE(SaveForm(p)) << c.name;
        if (*c.backup)
            EXPECT_EQ(dir.read(QString::fromUtf8(c.backup)), before) << c.name;
        EXPECT_NE(dir.read(QString::fromUtf8(c.name)), before) << c.name;
        // The save has cleared the change marker, so the window closes without a question and each
        // case starts with its slot free.
        CloseWindow(p, f);
    }
    // The listing shows that no backup was made beyond those expected. old.bak and ABC.BAK are in
    // it as the saved files themselves, since the pattern ignores case, and my.folder/readme.bak
    // is not, since subfolders are not searched.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("ABC.BAK"), QStringLiteral("ABC.bak"),
                           QStringLiteral("abc.bak"), QStringLiteral("old.bak"),
                           QStringLiteral("readme.bak")}));
}

TEST_F(SavingTest, OnlyASuccessfulSaveEntersTheRecentFiles) {
    const int f = openSample(QStringLiteral("abc.dat"));
    const auto before = p.settings.recent;
    QDir(dir.path()).mkpath(QStringLiteral("taken.dat/inner")); // cannot be written over
    platform.chooseFile(dir.file(QStringLiteral("taken.dat")));
    SaveAsCommand(p);
    EXPECT_EQ(texts().size(), 1);
    EXPECT_EQ(p.settings.recent, before) << "a failed save-as";

    const int n = importSlot(QStringLiteral("NEW.DAT"));
    // importSlot has made the new slot current, so SaveCommand acts on it and not on abc.dat. The
    // folder does not exist and the write fails after the dialog has returned a name.
    platform.chooseFile(dir.file(QStringLiteral("no/such/NEW.DAT")));
    SaveCommand(p);
    EXPECT_EQ(p.settings.recent, before) << "a failed first save";

    platform.chooseFile(dir.file(QStringLiteral("NEW.DAT")));
    // The starred name is set again so that this save is certain to go through the dialog,
    // whatever the step before left in the path.
    p.forms[n].path = QStringLiteral("*NEW.DAT");
    SaveCommand(p);
    EXPECT_EQ(p.settings.recent[0], dir.file(QStringLiteral("NEW.DAT")));
    p.CurrentForm = f;
    platform.chooseFile(dir.file(QStringLiteral("copy.dat")));
    SaveAsCommand(p);
    EXPECT_EQ(p.settings.recent[0], dir.file(QStringLiteral("copy.dat")));
}

TEST_F(SavingTest, FailedSaveKeepsTheChangesAndTheOldFile) {
    const int f = openSample(QStringLiteral("abc.dat"));
    p.forms.changeMark(f, 1, MarkState::NewMark);
    // With SaveChange on, a successful save would turn the new mark into an existing one. That it
    // stays NewMark shows the conversion waits for the write to succeed.
    p.settings.options.SaveChange = true;
    // The target has become a folder: nothing can be written over it.
    QDir(dir.path()).mkpath(QStringLiteral("taken.dat/inner"));
    // The path is set directly, so SaveForm writes to it without a dialog.
    p.forms[f].path = dir.file(QStringLiteral("taken.dat"));
    EXPECT_FALSE(SaveForm(p));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(u'「' + dir.file(QStringLiteral("taken.dat")) +
                                      QStringLiteral("」\n")));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::None);
    EXPECT_TRUE(p.forms[f].changed) << "the change marker stays";
    EXPECT_EQ(p.forms[f].mark(1), MarkState::NewMark) << "new marks stay unconverted";
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("taken.dat/inner"))).isDir());
    // abc.dat, where the window came from, must be the only file: an attempt that failed leaves
    // nothing half written beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("abc.dat")})
        << "no temporary file left";

    p.forms[f].path = dir.file(QStringLiteral("no/such/folder.dat"));
    EXPECT_FALSE(SaveForm(p));
    EXPECT_EQ(texts().size(), 2);

    // Closing: Yes tries to save, the save fails, the window stays with its changes.
    platform.answer(Answer::Yes, QStringLiteral("データが変更されています。"));
    // The path still points into a missing folder. The Yes leads to a save that fails, and
    // CloseWindow must then return false and set stopFlag, so that a wider close stops as well and
    // the changes are not lost.
    EXPECT_FALSE(CloseWindow(p, f));
    EXPECT_TRUE(p.stopFlag);
    EXPECT_TRUE(p.forms[f].inUse());
    EXPECT_TRUE(frame.destroyed.empty());
}

TEST_F(SavingTest, AFullDiskIsReportedWithTheSystemsTextAndTheFileStaysAsItWas) {
    test::ChildSetup setup;
    // A file system of 16 KiB holds the small sample but not the grown catalogue.
    setup.tmpfsKiB = 16;
    setup.tmpfsAt = dir.file(QStringLiteral("disk"));
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        // The checks of the child are collected in an object and handed back as its result, since
        // expectations noted inside another process would not reach this one.
        test::ChildChecks c;
        const int f = openSample(QStringLiteral("disk/abc.dat"));
        const QByteArray before = dir.read(QStringLiteral("disk/abc.dat"));
        // 1000 entries of 60 characters, each with its line end, come to about 62000 bytes, well
        // above the 16384 of the disk.
        for (int i = 0; i < 1000; ++i)
            p.forms.appendEntry(f, QString(60, u'x'));
        p.forms[f].changed = true;
        c.expect(!SaveForm(p), QStringLiteral("the save fails"));
        // The expected text is taken from strerror and not written out, because its wording
        // follows the locale.
        c.expectEq(texts(),
                   QStringList{u'「' + dir.file(QStringLiteral("disk/abc.dat")) +
                               QStringLiteral("」\n") +
                               QString::fromLocal8Bit(std::strerror(ENOSPC))},
                   QStringLiteral("message: ") + texts().join(u'|'));
        c.expectEq(dir.read(QStringLiteral("disk/abc.dat")), before,
                   QStringLiteral("old file kept"));
        // Hidden entries are listed too, so a temporary file with a leading dot would also be
        // seen.
        c.expectEq(QDir(dir.file(QStringLiteral("disk")))
                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                   QStringList{QStringLiteral("abc.dat")},
                   QStringLiteral("no temporary file left"));
        c.expect(p.forms[f].changed, QStringLiteral("the slot stays changed"));
        return c.result();
    });
}

TEST_F(SavingTest, AFileInAReadOnlyFolderIsSavedInPlace) {
    // With BackFile on, the save would also like to make abc.bak, which the folder does not
    // permit. The save must succeed all the same and without a message.
    p.settings.options.BackFile = true;
    const int f = openSample(QStringLiteral("ro/abc.dat"));
    p.forms.changeMark(f, 3, MarkState::NewMark);
    // The folder loses its write permission for the save and gets it back at the end of the test,
    // because without it an ordinary user could not remove the files in it.
    const QString folder = dir.file(QStringLiteral("ro"));
    QDir().mkpath(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(folder);
    // The file itself belongs to the ordinary user and stays writable. No file can be created or
    // renamed in the folder, so writing into the existing one is the way left.
    test::handToOrdinaryUser(folder + QStringLiteral("/abc.dat"));
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    test::ChildSetup setup;
    // Permission bits do not hold back root, so the save has to run as an ordinary user for the
    // read-only folder to count.
    setup.asOrdinaryUser = true;
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        test::ChildChecks c;
        c.expect(SaveForm(p), QStringLiteral("saved"));
        c.expectEq(texts(), QStringList{}, QStringLiteral("no message: ") + texts().join(u'|'));
        // Entry 3 is the last line of the sample, so its new star shows at the very end of the
        // file.
        c.expect(dir.read(QStringLiteral("ro/abc.dat")).endsWith("*   1  a\r\n"),
                 QStringLiteral("the new mark is in the file"));
        c.expect(!p.forms[f].changed, QStringLiteral("the slot is saved"));
        return c.result();
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// A catalogue of more lines than a window takes, opened cut, with a change to save.
struct CutCatalogue {
    QString path;
    // The complete file as it was before any save, to tell whether a declined save touched it.
    QByteArray whole;
    int form = 0;
    // The exact question expected when the cut window is saved over this file.
    QString question;
};

// Adds a window that shows less than its file holds. Saving it over that file would drop the rest,
// so these tests follow when the question is asked, what a No leaves alone and when the question
// is no longer due.
class CutSavingTest : public SavingTest {
protected:
    CutCatalogue openCut() {
        QStringList big{QStringLiteral("NetName=NIFTY-Serve")};
        // Five lines more than the limit: with 10000 entries to a window, 10005 are written and
        // the last five in the file do not get in.
        for (int n = FormTable::kMaxEntries + 5; n >= 1; --n)
            big << QStringLiteral("%1  x").arg(n, 4);
        CutCatalogue c;
        c.path = dir.write(QStringLiteral("big.dat"), lines(big));
        c.whole = dir.read(c.path);
        OpenFiles(p, c.path);
        c.form = p.CurrentForm;
        // Loading has already shown the message about the limit. It is cleared here so that the
        // tests count only the boxes raised by saving.
        platform.shown.clear();
        p.forms.changeMark(c.form, 1, MarkState::NewMark);
        c.question = QStringLiteral("「") + c.path +
                     QStringLiteral("」は10000行を超えていたため、10000行までしか開かれて"
                                    "いません。\n上書きすると、それより後のデータは失われ"
                                    "ます。保存しますか？");
        return c;
    }
};

TEST_F(CutSavingTest, ACatalogueCutWhenLoadedAsksBeforeItIsSavedOverItself) {
    const CutCatalogue c = openCut();
    // Without the cut there would be no question, and the checks below would say nothing, so this
    // is made sure of first.
    ASSERT_EQ(p.forms[c.form].entryCount(), FormTable::kMaxEntries);
    platform.answer(Answer::No, c.question);
    SaveCommand(p);
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Exclamation);
    EXPECT_EQ(platform.shown[0].box.buttons, Buttons::YesNo);
    // The default is No, so Enter alone does not throw away the lines beyond the limit.
    EXPECT_EQ(platform.shown[0].box.defaultButton, 2);
    EXPECT_EQ(dir.read(c.path), c.whole);
    EXPECT_TRUE(p.forms[c.form].changed);
}

// A close waiting on that save is cancelled with it, as after a failed save.
TEST_F(CutSavingTest, ACloseWaitingOnTheDeclinedSaveIsCancelled) {
    // Two questions follow each other: the close asks whether to save, and the Yes to that leads
    // to the overwrite question, which gets the No.
    const CutCatalogue c = openCut();
    ASSERT_EQ(p.forms[c.form].entryCount(), FormTable::kMaxEntries);
    platform.answer(Answer::Yes, QStringLiteral("データが変更されています。"));
    platform.answer(Answer::No, c.question);
    EXPECT_FALSE(CloseWindow(p, c.form));
    EXPECT_TRUE(p.stopFlag);
    EXPECT_TRUE(p.forms[c.form].inUse());
    EXPECT_EQ(dir.read(c.path), c.whole);
}

// Saved as another file without a question; that file is then the slot's, whole. Back over
// the file it was cut from: asked again; Yes saves it cut, once asked.
TEST_F(CutSavingTest, SavedAsAnotherFileItIsNotAskedUntilItGoesBackOverItsOwn) {
    const CutCatalogue c = openCut();
    ASSERT_EQ(p.forms[c.form].entryCount(), FormTable::kMaxEntries);
    platform.chooseFile(dir.file(QStringLiteral("part.dat")));
    SaveAsCommand(p);
    // The second save goes over part.dat, which now belongs to the slot and holds all that the
    // window shows. Nothing would be lost, so there is again no question.
    platform.chooseFile(dir.file(QStringLiteral("part.dat")));
    SaveAsCommand(p);
    EXPECT_EQ(platform.shown.size(), 0u);
    // One header line and 10000 entries make 10001 line ends.
    EXPECT_EQ(dir.read(QStringLiteral("part.dat")).count("\r\n"), 1 + FormTable::kMaxEntries);
    platform.chooseFile(c.path);
    platform.answer(Answer::Yes, c.question);
    SaveAsCommand(p);
    // The file had 10006 lines and now has 10001: after the Yes it holds just what the window
    // shows.
    EXPECT_EQ(dir.read(c.path).count("\r\n"), 1 + FormTable::kMaxEntries);
    // File and window now agree, so a further change is saved without asking. The one box counted
    // below is the question answered with Yes above.
    p.forms.changeMark(c.form, 2, MarkState::NewMark);
    SaveCommand(p);
    EXPECT_EQ(platform.shown.size(), 1u);
    EXPECT_FALSE(p.forms[c.form].changed);
}

TEST_F(SavingTest, ResultSlotSavesWithItsMarker) {
    // -25 is the first of the result slots. It is filled by hand, with OpenResultCount raised in
    // place of OpenDataCount.
    const int r = -25;
    FormSlot& s = p.forms[r];
    s.net = 2;
    s.caption = QStringLiteral("PC-VAN [検索結果]");
    s.Msg1 = QStringLiteral("データ名");
    s.changed = true;
    p.forms.appendEntry(r, QStringLiteral("GAMESIG/5          1.X.LZH"));
    ++p.forms.OpenResultCount;
    p.CurrentForm = r;
    platform.chooseFile(dir.file(QStringLiteral("found.dat")));
    SaveCommand(p);
    EXPECT_EQ(platform.fileRequests[0].fileName, u"") << "a result has no path to propose";
    // The marker line comes first, which lets the file open as a result again. The slot has no
    // Command, so that header line is left out.
    EXPECT_EQ(
        dir.read(QStringLiteral("found.dat")),
        lines({QStringLiteral("[VA200 Search DAT]"), QStringLiteral("NetName=PC-VAN"),
               QStringLiteral("Msg1=データ名"), QStringLiteral("GAMESIG/5          1.X.LZH")}));
    // Unlike a data window, a result keeps its caption and does not take on the name of the file.
    EXPECT_EQ(s.caption, u"PC-VAN [検索結果]");
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.path, dir.file(QStringLiteral("found.dat")));
}

TEST_F(SavingTest, SaveDialogForANewFile) {
    const int f = importSlot(QStringLiteral("FGAL.03"));
    // The folder need not exist, because the dialog is cancelled and only what was proposed to it
    // is examined.
    p.settings.LastDirectory = QStringLiteral("/somewhere");
    platform.cancelFileDialog();
    SaveCommand(p);
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    const FileDialogRequest& r = platform.fileRequests[0];
    // The star that marks the name as never saved is taken off before the dialog shows it.
    EXPECT_EQ(r.fileName, u"FGAL.03");
    EXPECT_EQ(r.initialDir, u"/somewhere");
    EXPECT_EQ(r.filterIndex, 6);
    // The dialog itself is told to ask before an existing file is chosen.
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_TRUE(p.forms[f].changed) << "cancelled: nothing saved";
    EXPECT_TRUE(platform.shown.empty());

    const QString chosen = dir.file(QStringLiteral("Fgal.03"));
    platform.chooseFile(chosen);
    SaveCommand(p);
    EXPECT_EQ(p.forms[f].path, chosen) << "the name keeps its case";
    EXPECT_EQ(p.forms[f].caption, u"NIFTY-Serve [FGAL.03]");
    EXPECT_EQ(p.settings.LastDirectory, dir.path());
    EXPECT_EQ(p.settings.recent[0], chosen);
    EXPECT_TRUE(QFile::exists(chosen));

    platform.failFileDialog(QStringLiteral("bad name"));
    // The star makes SaveCommand open the dialog again. Without it the save would go straight to
    // the file chosen above, and the dialog's error would not come up.
    p.forms[f].path = QStringLiteral("*X.DAT");
    SaveCommand(p);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("bad name")});
}

TEST_F(SavingTest, SaveAsProposesTheNameInLastDirectory) {
    p.settings.options.SaveFileMemory = true;
    const int f = openSample(QStringLiteral("abc.dat"));
    const QString recent = p.settings.recent[0];
    platform.cancelFileDialog();
    SaveAsCommand(p);
    // The file lies in LastDirectory, where the dialog starts, so the bare name is enough. As soon
    // as LastDirectory is another folder, the full path is proposed instead.
    EXPECT_EQ(platform.fileRequests.back().fileName, u"abc.dat");
    p.settings.LastDirectory = QStringLiteral("/elsewhere");
    platform.cancelFileDialog();
    SaveAsCommand(p);
    EXPECT_EQ(platform.fileRequests.back().fileName, dir.file(QStringLiteral("abc.dat")));
    // A folder whose name only begins the file's name is not the file's folder.
    p.settings.LastDirectory = dir.file(QStringLiteral("ab"));
    platform.cancelFileDialog();
    SaveAsCommand(p);
    EXPECT_EQ(platform.fileRequests.back().fileName, dir.file(QStringLiteral("abc.dat")));
    // A slash at the end names the same folder, so the proposal must be the bare name again.
    p.settings.LastDirectory = dir.path() + u'/';
    platform.cancelFileDialog();
    SaveAsCommand(p);
    EXPECT_EQ(platform.fileRequests.back().fileName, u"abc.dat");

    QDir(dir.path()).mkpath(QStringLiteral("new"));
    platform.chooseFile(dir.file(QStringLiteral("new/copy.dat")));
    SaveAsCommand(p);
    EXPECT_EQ(p.forms[f].path, dir.file(QStringLiteral("new/copy.dat")));
    EXPECT_EQ(p.forms[f].caption, u"NIFTY-Serve [COPY.DAT]");
    EXPECT_EQ(p.settings.recent[0], recent) << "SaveFileMemory keeps the recent files";
    // Nothing was changed in the window, yet saving under a new name still writes the file, with
    // the same bytes as the first.
    EXPECT_EQ(dir.read(QStringLiteral("new/copy.dat")), dir.read(QStringLiteral("abc.dat")));
}

TEST_F(SavingTest, SaveAllWritesOnlyChangedSlots) {
    openSample(QStringLiteral("a.dat"));
    const int b = openSample(QStringLiteral("b.dat"));
    openSample(QStringLiteral("c.dat"));
    p.forms.changeMark(b, 1, MarkState::NewMark);
    const int n = importSlot(QStringLiteral("NEW.DAT"));
    // The file of an unchanged slot is removed, so that a needless write would show by bringing it
    // back.
    QFile::remove(dir.file(QStringLiteral("a.dat")));
    // SaveAll makes each slot current while it works; the slot that was current before must be so
    // again at the end.
    p.CurrentForm = 1;
    platform.cancelFileDialog();
    SaveAllCommand(p);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a.dat")))) << "unchanged: not written";
    EXPECT_FALSE(p.forms[b].changed);
    EXPECT_TRUE(p.forms[n].changed) << "its dialog was cancelled";
    EXPECT_EQ(p.CurrentForm, 1);
}

TEST_F(SavingTest, CloseQuestionLoop) {
    const int f = importSlot(QStringLiteral("FGAL.03"));
    platform.answer(
        Answer::Yes,
        QStringLiteral("「NIFTY-Serve [New File]」\nデータが変更されています。保存しますか？"));
    // Outcomes are used in this order: Yes to the question, a cancelled save dialog, then Cancel
    // when the question returns. Without the last one the loop would not end.
    platform.cancelFileDialog();
    platform.answer(Answer::Cancel);
    EXPECT_FALSE(CloseWindow(p, f));
    ASSERT_EQ(texts().size(), 2) << "the question is asked again after a cancelled dialog";
    EXPECT_EQ(platform.shown[0].box.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(platform.shown[0].box.defaultButton, 1);
    EXPECT_EQ(platform.fileRequests[0].fileName, u"FGAL.03");
    // Cancel sets stopFlag, which tells a command that closes several windows not to go on.
    EXPECT_TRUE(p.stopFlag);
    EXPECT_TRUE(p.forms[f].inUse());
}

TEST_F(SavingTest, CloseAnsweredYesSavesAndFreesTheSlot) {
    const int f = importSlot(QStringLiteral("FGAL.03"));
    platform.answer(Answer::Yes);
    platform.chooseFile(dir.file(QStringLiteral("fgal.03")));
    EXPECT_TRUE(CloseWindow(p, f));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("fgal.03"))));
    EXPECT_FALSE(p.forms[f].inUse());
    EXPECT_FALSE(p.stopFlag);
    EXPECT_EQ(frame.destroyed, std::vector<int>{f});
    // importSlot raised the count to 1. The close takes it back to 0 and removes the slot's entry
    // from the totals.
    EXPECT_EQ(p.forms.OpenDataCount, 0);
    EXPECT_EQ(p.forms.totals().entryCount, 0);
}

TEST_F(SavingTest, CloseAnsweredNoWritesNothingAndASecondCloseCountsNothingDown) {
    const int g = importSlot(QStringLiteral("X.DAT"));
    platform.answer(Answer::No);
    EXPECT_TRUE(CloseWindow(p, g));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("X.DAT"))));

    // A second close of a slot already freed counts nothing down.
    openSample(QStringLiteral("a.dat"));
    // a.dat has taken the freed slot g, so g + 1 is a free one. Closing it reports success and
    // leaves the count of 1 for a.dat as it is.
    EXPECT_TRUE(CloseWindow(p, g + 1));
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

TEST_F(SavingTest, CloseAllStopsAtCancel) {
    openSample(QStringLiteral("a.dat"));
    const int b = openSample(QStringLiteral("b.dat"));
    openSample(QStringLiteral("c.dat"));
    p.forms.changeMark(b, 1, MarkState::NewMark);
    // Slots are closed in ascending order, so slot 1 is gone before the changed slot 2 asks, and
    // slot 3 is not reached. The current slot has to be 3 again afterwards.
    p.CurrentForm = 3;
    platform.answer(Answer::Cancel);
    CloseAllCommand(p);
    EXPECT_FALSE(p.forms[1].inUse()) << "closed before the cancel";
    EXPECT_TRUE(p.forms[b].inUse());
    EXPECT_TRUE(p.forms[3].inUse()) << "not reached";
    // CloseWindow sets the flag on a cancel; CloseAllCommand uses it to stop and clears it, so
    // that the next command is not stopped too.
    EXPECT_FALSE(p.stopFlag);
    EXPECT_EQ(p.CurrentForm, 3);
    // Two windows with three entries each remain.
    EXPECT_EQ(p.forms.totals().entryCount, 6);
    EXPECT_EQ(p.forms.totals().newMarks, 1);
}

TEST_F(SavingTest, ClosingDownRecordsTheOpenFiles) {
    openSample(QStringLiteral("a.dat"));
    const int b = openSample(QStringLiteral("b.dat"));
    // The window states are indexed by slot plus 25, so slot 2 is element 27. Its value 2 is to be
    // stored as text.
    frame.states[b + 25] = 2;
    p.settings.options.EndFileOpen = true;
    CloseWindow(p, 1);
    EXPECT_EQ(platform.store.size(), 0u) << "only while closing down";
    // Closing slot 1 before this flag was set stored nothing. From here on, a window that closes
    // is recorded.
    p.closingFlag = true;
    CloseWindow(p, b);
    // The number in the key is that of the slot and not a running count: this is the first file
    // recorded, yet the key is File2.
    EXPECT_EQ(platform.store.read(QStringLiteral("Kestrin"), QStringLiteral("EndFiles"),
                                  QStringLiteral("File2")),
              dir.file(QStringLiteral("b.dat")));
    EXPECT_EQ(platform.store.read(QStringLiteral("Kestrin"), QStringLiteral("EndFiles"),
                                  QStringLiteral("WindowState2")),
              u"2");
    EXPECT_EQ(platform.store.size(), 2u);

    // closingFlag is still set, so the option alone now decides, and the store keeps its two
    // values.
    p.settings.options.EndFileOpen = false;
    openSample(QStringLiteral("c.dat"));
    CloseWindow(p, p.CurrentForm);
    EXPECT_EQ(platform.store.size(), 2u);
}

} // namespace
