// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file that a killed save left behind: a save in place cut short, hidden temporary
// files of a save that never got renamed; and saving a file whose cut save's copy the user
// kept.
#include "catalogue/Opening.h"

#include "FolderListings.h"
#include "catalogue/Saving.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrin;

namespace {

// Builds a catalogue as its bytes on disk: two fixed header lines, then the entries, all in CP932
// with CRLF. Sizes can be worked out from it: the headers take 21 + 16 = 37 bytes, and an entry
// such as "   2  b" adds 7 + 2 = 9.
QByteArray catalogue(const QStringList& entries) {
    QByteArray b;
    for (const QString& l :
         QStringList{QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3")} +
             entries) {
        cp932::encodeAppend(l, b);
        b += "\r\n";
    }
    return b;
}

// Makes the folder first, as the copy and its record need not lie in one that exists yet.
// ASSERT_TRUE leaves only this function, which must therefore return void; the test that called it
// runs on with the failure noted.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(files::folderPart(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The result of open is not looked at: a file that is missing or can't be read comes back as an
// empty array, which then fails the comparison with the expected text.
QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Parts of the two questions an opening can ask. They are handed to FakePlatform along with the
// answer, and the table test further down also tells them apart by address, so they must stay
// single named objects.
const QString kCut = QStringLiteral("保存の途中で中断されたため");
const QString kChanged = QStringLiteral("中断された後に変更されています");

// Each test starts from the state SetUp leaves: file, copy and record all on disk, and nothing
// opened yet. Tests that need another state overwrite one of the three before they call OpenFiles.
class UnfinishedSaveTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    // Built from platform and frame, so it must be declared after them: members are made in the
    // order of declaration and destroyed in reverse, which keeps both alive for as long as the
    // Program.
    Program p{platform, &frame};

    // The two texts differ only in the star before each entry, so oldText has 37 + 9 + 9 = 55
    // bytes and newText 37 + 10 + 10 = 57. A form that shows an existing mark can only have been
    // read from newText.
    const QByteArray oldText = catalogue({QStringLiteral("   2  b"), QStringLiteral("   1  a")});
    const QByteArray newText = catalogue({QStringLiteral("*   2  b"), QStringLiteral("*   1  a")});
    QString path;
    QString copy;

    // A save in place of cat.dat killed half-way: the new text's head over the old file, the
    // whole new text in the copy, the old file's size in the record.
    void SetUp() override {
        path = dir.write(QStringLiteral("cat.dat"), newText.left(30) + oldText.mid(30));
        copy = files::inPlaceCopyOf(path);
        writeFile(copy, newText);
        writeRecord();
    }
    // The record is the old size in decimal, a newline and the encoded path, with no newline at
    // the end: here "55", then the path of cat.dat. The size is that of oldText whatever the file
    // holds at the moment, which the tests that replace the file rely on.
    void writeRecord() const {
        writeFile(files::inPlaceRecordOf(path),
                  QByteArray::number(oldText.size()) + '\n' + QFile::encodeName(path));
    }
    // Finds names made of the copy's own name, a dot and something more, such as ".1". The copy
    // itself has no such ending and is not counted.
    QStringList numberedCopies() const {
        return QDir(files::folderPart(copy))
            .entryList({files::fileNamePart(copy) + QStringLiteral(".*")}, QDir::Files);
    }
};

TEST_F(UnfinishedSaveTest, YesPutsTheWholeNewTextBackAndOpensIt) {
    platform.answer(Answer::Yes, kCut);
    OpenFiles(p, path);
    ASSERT_EQ(platform.shown.size(), 1u);
    const MessageBox& box = platform.shown[0].box;
    EXPECT_TRUE(box.text.contains(u'「' + path + u'」')) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(u'「' + copy + u'」')) << box.text.toStdString();
    EXPECT_EQ(box.buttons, Buttons::YesNo);
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(dir.read(path), newText);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(files::inPlaceRecordOf(path)));
    // An ASSERT, because the next line uses CurrentForm as an index and needs a form to be open.
    ASSERT_EQ(p.forms.OpenDataCount, 1);
    EXPECT_EQ(p.forms[p.CurrentForm].mark(1), MarkState::ExistingMark);
}

TEST_F(UnfinishedSaveTest, NoOpensTheFileAsItIsAndKeepsTheCopy) {
    // Taken before the opening, so that the comparison below shows that No left each byte of the
    // file alone.
    const QByteArray cut = dir.read(path);
    platform.answer(Answer::No, kCut);
    OpenFiles(p, path);
    EXPECT_EQ(dir.read(path), cut);
    EXPECT_EQ(dir.read(copy), newText);
    EXPECT_EQ(p.forms.OpenDataCount, 1);
    // Declining the copy is not an edit: the form matches the file and has nothing to save.
    EXPECT_FALSE(p.forms[p.CurrentForm].changed);

    // The next open asks again.
    platform.answer(Answer::Yes, QStringLiteral("既に開かれています"));
    platform.answer(Answer::No, kCut);
    OpenFiles(p, path);
    EXPECT_TRUE(platform.answers.empty());
}

// Killed after the file was whole but before the copy went: nothing to ask.
TEST_F(UnfinishedSaveTest, ACopyThatEqualsTheFileGoesWithoutAWord) {
    dir.write(QStringLiteral("cat.dat"), newText);
    OpenFiles(p, path);
    EXPECT_TRUE(platform.shown.empty()) << platform.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(files::inPlaceRecordOf(path)));
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

// The content tells a cut write from a file changed after it: the cut write changed the time
// itself. Which question comes for each file beside the same copy and record.
TEST_F(UnfinishedSaveTest, TheQuestionSaysWhetherTheFileWasChangedSinceTheCutWrite) {
    // Three entries make 37 + 10 + 10 + 8 = 65 bytes. Cut at 55 + 5 = 60, the file is already
    // longer than the recorded old size but still a plain beginning of the copy, so no old bytes
    // are left at its end.
    const QByteArray longer = catalogue(
        {QStringLiteral("*   3  c"), QStringLiteral("*   2  b"), QStringLiteral("* 1  a")});
    // For the rows with a hand edit the sizes are 30 + 15 = 45 and 55 + 9 = 64 bytes, against 55
    // in the record; neither file is a beginning of the copy. The last row has the same bytes as
    // the half-way cut and differs only in lacking the record, without which the old size is
    // unknown.
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray copyText;
        bool recorded;
        // A reference, not a copy: the check of the default button compares its address with that
        // of kCut.
        const QString& question;
    } cases[] = {
        {"cut before its first byte", oldText, newText, true, kCut},
        {"cut half-way", newText.left(30) + oldText.mid(30), newText, true, kCut},
        {"cut past the old end", longer.left(oldText.size() + 5), longer, true, kCut},
        {"an entry taken out by hand", newText.left(30) + oldText.mid(40), newText, true, kChanged},
        {"a line added by hand", oldText + "   0  z\r\n", newText, true, kChanged},
        {"a copy without its record", newText.left(30) + oldText.mid(30), newText, false, kChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new platform and Program for each row, so that neither message boxes nor open forms of
        // an earlier row are counted in this one.
        test::FakePlatform asked;
        Program q{asked, &frame};
        writeFile(path, c.file);
        writeFile(copy, c.copyText);
        // SetUp and the earlier rows leave a record behind, as No keeps it. Without this removal
        // the last row would run with one.
        QFile::remove(files::inPlaceRecordOf(path));
        if (c.recorded)
            writeRecord();
        asked.answer(Answer::No, c.question);
        OpenFiles(q, path);
        ASSERT_EQ(asked.shown.size(), 1u);
        // Button 1 is Yes and button 2 is No. Where the file may hold work done after the cut,
        // just pressing Enter must not replace it.
        EXPECT_EQ(asked.shown[0].box.defaultButton, &c.question == &kCut ? 1 : 2)
            << "Yes is the default only for a file as the cut write left it";
        EXPECT_EQ(readFile(path), c.file);
        EXPECT_EQ(readFile(copy), c.copyText);
    }
}

// Yes to the changed file's question keeps what the file holds now before the copy goes in.
TEST_F(UnfinishedSaveTest, YesToAChangedFileKeepsItUnderANumberedName) {
    // Nine bytes more than the old text, 64 in all, so the size fits neither the record nor the
    // copy.
    const QByteArray edited = oldText + "   0  z\r\n";
    dir.write(QStringLiteral("cat.dat"), edited);
    ::chmod(QFile::encodeName(path).constData(), 0640);
    platform.answer(Answer::Yes, kChanged);
    OpenFiles(p, path);
    EXPECT_EQ(dir.read(path), newText);
    EXPECT_FALSE(QFileInfo::exists(copy));
    ASSERT_EQ(numberedCopies(), QStringList{files::fileNamePart(copy) + QStringLiteral(".1")});
    const QString kept = copy + QStringLiteral(".1");
    EXPECT_EQ(dir.read(kept), edited);
    // The kept text needs the file's own permissions: with wider ones, a catalogue closed to
    // others could be read under its numbered name.
    EXPECT_EQ(QFileInfo(kept).permissions(), QFileInfo(path).permissions());
    // First the question, then a message that names the numbered file; without the second the user
    // would not know where the edited text went.
    ASSERT_EQ(platform.shown.size(), 2u);
    EXPECT_TRUE(platform.shown[1].box.text.contains(u'「' + kept + u'」'));
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

// No, then a save of the file: the copy, the only whole text of the cut save, is moved aside
// under a number (never written over, never removed), and the next opening says so once.
TEST_F(UnfinishedSaveTest, ASaveAfterNoMovesTheCopyAsideAndTheNextOpeningSaysWhere) {
    // Two rounds, since the second must find ".1" taken and go on to ".2". The round number at the
    // end of the copy's text shows that the file under each new number holds that round's copy.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        writeFile(copy, newText + QByteArray::number(round));
        writeRecord();
        platform.answer(Answer::No, kCut);
        OpenFiles(p, path);
        const int form = p.CurrentForm;
        p.forms.changeMark(form, 1, MarkState::NewMark);
        ASSERT_TRUE(SaveForm(p));
        const QString kept = copy + u'.' + QString::number(round);
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_EQ(dir.read(kept), newText + QByteArray::number(round));
        EXPECT_EQ(numberedCopies().size(), round) << "an earlier one stays as it was";
        // Closed before the file is opened again, or the question about an already open file would
        // come up and spoil the count of messages.
        CloseWindow(p, form);

        platform.shown.clear();
        OpenFiles(p, path);
        ASSERT_EQ(platform.shown.size(), 1u);
        EXPECT_EQ(platform.shown[0].box.icon, Icon::Information);
        EXPECT_TRUE(platform.shown[0].box.text.contains(u'「' + kept + u'」'));
        CloseWindow(p, p.CurrentForm);
        platform.shown.clear();
        OpenFiles(p, path);
        EXPECT_TRUE(platform.shown.empty()) << "said once";
        CloseWindow(p, p.CurrentForm);
        // The save made the file whole, so the cut state is put back for the next round; the copy
        // and the record are written anew at the top of the loop.
        dir.write(QStringLiteral("cat.dat"), newText.left(30) + oldText.mid(30));
    }
}

// Where nobody sees the file (kestrin-cli), the save is refused and names the copy.
TEST_F(UnfinishedSaveTest, WhereNobodySeesTheCopyASaveBesideItIsRefused) {
    p.refuseSavesWithRecoveryCopy = true;
    const QByteArray cut = dir.read(path);
    platform.answer(Answer::No, kCut);
    OpenFiles(p, path);
    p.forms.changeMark(p.CurrentForm, 1, MarkState::NewMark);
    // Drops the question from the opening, so the one box counted below is the refusal.
    platform.shown.clear();
    EXPECT_FALSE(SaveForm(p));
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_TRUE(platform.shown[0].box.text.contains(u'「' + copy + u'」'));
    EXPECT_EQ(dir.read(path), cut);
    EXPECT_EQ(dir.read(copy), newText);
    // A refused save keeps the form marked as changed, so the edit is still there to be saved and
    // does not pass for written.
    EXPECT_TRUE(p.forms[p.CurrentForm].changed);
    EXPECT_TRUE(numberedCopies().isEmpty());
}

// The file is read-only and so is its folder, so neither writing into the file nor renaming a new
// one over it can work. The folder gets 0755 back at the end, as an ordinary user could not delete
// the files in it otherwise.
TEST_F(UnfinishedSaveTest, AFileThatCannotBePutBackIsNotOpened) {
    const QString folder = dir.path();
    ::chmod(QFile::encodeName(path).constData(), 0444);
    test::handToOrdinaryUser(path);
    test::handToOrdinaryUser(copy);
    test::handToOrdinaryUser(files::inPlaceRecordOf(path));
    test::handToOrdinaryUser(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // Root is not held back by mode bits, so the check means something only in a child that runs
    // as an ordinary user.
    test::ChildSetup setup;
    setup.asOrdinaryUser = true;
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        // A gtest failure noted in a child process is lost with that process. ChildChecks gathers
        // the results instead, and the child returns them.
        test::ChildChecks c;
        platform.answer(Answer::Yes, kCut);
        OpenFiles(p, path);
        c.expectEq(platform.shown.size(), size_t(2), QStringLiteral("the question and the error"));
        c.expectEq(p.forms.OpenDataCount, 0, QStringLiteral("not opened"));
        c.expectEq(dir.read(copy), newText, QStringLiteral("the copy stays"));
        return c.result();
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// Another copy of the program writing the file in place right now: its copy is no sign of a
// kill. A real writer, stopped while its copy is kept, must hold the file locked.
TEST(UnfinishedSave, ACopyOfASaveStillRunningIsLeftToIt) {
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("ro"));
    QStringList oldEntries, newEntries;
    // Long entries make the write slow enough to be caught: each old one takes 6 + 600 + 2 = 608
    // bytes, so 9000 of them come to about 5.5 MB.
    const QString tail(600, u'x');
    for (int i = 9000; i >= 1; --i) {
        oldEntries << QStringLiteral("%1  ").arg(i, 4) + tail;
        newEntries << QStringLiteral("*%1  ").arg(i, 4) + tail;
    }
    const QByteArray oldText = catalogue(oldEntries);
    const QByteArray newText = catalogue(newEntries);
    const QString path = dir.write(QStringLiteral("ro/cat.dat"), oldText);
    const QString copy = files::inPlaceCopyOf(path);
    QDir().mkpath(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(dir.file(QStringLiteral("home")));
    test::handToOrdinaryUser(path);
    test::handToOrdinaryUser(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0555);

    bool caught = false;
    // Stopping the writer at the right moment is a race, so up to 50 tries are made, each with a
    // new writer and the old text back in the file.
    for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            // Root could create files in the 0555 folder, and the save would not have to go in
            // place. Groups and gid go before the uid, since after setuid the process may no
            // longer change them. The child leaves by _exit, so that it runs none of the parent's
            // gtest or exit handlers; 3 means the user could not be changed, 1 a failed save.
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(test::kOrdinaryGid) != 0 ||
                 ::setuid(test::kOrdinaryUid) != 0))
                ::_exit(3);
            ::_exit(files::writeAtomically(path, newText).ok() ? 0 : 1);
        }
        // WNOHANG with si_pid still 0 means that the writer is running. WNOWAIT leaves an ended
        // writer unreaped, so its pid can't pass to another process before the kill calls, and
        // waitpid below still gets its status. The loop spins without a sleep, because a pause
        // could miss the short life of the copy.
        siginfo_t ended{};
        while (!QFileInfo::exists(copy) &&
               ::waitid(P_PID, id_t(writer), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               ended.si_pid == 0) {
        }
        ::kill(writer, SIGSTOP);
        // Cleared so that si_pid tells the state after the stop and not what the loop saw.
        ended = {};
        ::waitid(P_PID, id_t(writer), &ended, WEXITED | WNOHANG | WNOWAIT);
        // Counts only if the writer is alive, its copy exists and the file is not yet the whole
        // new text. A writer that ended first, or had only the removal of the copy left, leads to
        // another try.
        caught = ended.si_pid == 0 && QFileInfo::exists(copy) && readFile(path) != newText;
        if (caught) {
            test::FakePlatform platform;
            test::FakeFrame frame;
            Program p{platform, &frame};
            OpenFiles(p, path);
            // The copy differs from the file just as after a kill; what tells them apart is the
            // lock the stopped writer still holds.
            EXPECT_TRUE(platform.shown.empty()) << platform.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(readFile(copy), newText);
            EXPECT_EQ(p.forms.OpenDataCount, 1);
        }
        ::kill(writer, SIGCONT);
        int status = 0;
        ::waitpid(writer, &status, 0);
        // Once continued, the writer must end well and remove its own copy, which shows that the
        // opening took nothing away from it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(readFile(path), newText);
        EXPECT_FALSE(QFileInfo::exists(copy));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // Without the old text back in place, the next writer would write the same bytes over
        // themselves and the file would never differ from newText, so no later try could count.
        writeFile(path, oldText);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // If no try succeeded, the checks inside the loop never ran, and the test must not pass on
    // that.
    EXPECT_TRUE(caught) << "the writer was never stopped while it wrote";
}

TEST(StaleTemporaries, OpeningACatalogueRemovesTheUnlockedOnesOfThatFile) {
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    const QString path =
        dir.write(QStringLiteral("cat04.dat"), catalogue({QStringLiteral("   1  a")}));
    const QString suffix = QStringLiteral(".kestrin-save");
    const QString stale = dir.write(QStringLiteral(".cat04.dat.Ab12Cd") + suffix, "half");
    const QString busy = dir.write(QStringLiteral(".cat04.dat.Zz98Yy") + suffix, "writing");
    const QString other = dir.write(QStringLiteral(".cat05.dat.Ab12Cd") + suffix, "other");
    // A flock lock belongs to the open file description, so it stands against a second open of the
    // file even within this process. The descriptor therefore stays open until the checks are
    // done.
    const int busyFd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    OpenFiles(p, path);
    EXPECT_EQ(p.forms.OpenDataCount, 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(busy)) << "a save running in another copy keeps its file";
    EXPECT_TRUE(QFileInfo::exists(other)) << "another file's are not this open's business";
    ::close(busyFd);
}

// A pattern of many files looks through their folder once, not once for each file, and still
// clears the stale temporaries of each.
TEST(StaleTemporaries, APatternListsItsFolderOnce) {
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    QStringList stale;
    for (int i = 1; i <= 20; ++i) {
        // Padded to two digits, cat01.dat to cat20.dat. The temporaries end in ".kestrin-save", so
        // the pattern "*.dat" does not match them and exactly 20 forms are expected.
        const QString name = QStringLiteral("cat%1.dat").arg(i, 2, 10, QChar(u'0'));
        dir.write(name, catalogue({QStringLiteral("   1  a")}));
        stale << dir.write(u'.' + name + QStringLiteral(".Ab12Cd.kestrin-save"), "half");
    }
    // Forgets listings made before this point, so that only those of the OpenFiles call are
    // counted.
    test::folderListings().clear();
    OpenFiles(p, dir.file(QStringLiteral("*.dat")));
    EXPECT_EQ(p.forms.OpenDataCount, 20);
    // Counts are looked up by the canonical path, as the temporary folder may be reached through a
    // symbolic link. A folder that was not listed gives 0, so the check fails for no listing as
    // well as for more than one.
    EXPECT_EQ(
        test::folderListings().value(QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath())),
        1);
    for (const QString& s : stale)
        EXPECT_FALSE(QFileInfo::exists(s)) << s.toStdString();
}

} // namespace
