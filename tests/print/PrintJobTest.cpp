// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintJob.h"

#include "print/PrintCommands.h"
#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace kestrin;
using kestrin::test::FakeFrame;
using kestrin::test::FakePlatform;
using kestrin::test::FakePrintSurface;

namespace {

// Runs print jobs against a fake printer that records documents, lines, fonts and calls, with no
// real printer or window involved. A job is built over the current form, load() prepares the
// printer, and then every onTick() does one small step: print an entry, end a copy, or close the
// job. The later tests go one level up and start jobs through the menu commands, where the fake
// platform supplies the dialog answers and the fake frame plays the printing form. Sounds and
// message boxes are recorded by the platform, so a test can tell a finished job from a stopped or
// failed one.
class PrintJobTest : public ::testing::Test {
protected:
    PrintJobTest() {
        p.settings.setDefaults(QStringLiteral("/k/"), 9);
        // Both printing sounds audible, so that the test hears which one plays.
        p.settings.soundFiles[PrintStop] = QStringLiteral("/s/stop.wav");
        p.settings.soundFiles[PrintEnd] = QStringLiteral("/s/end.wav");
    }

    // A data slot of net 1 with n entries "entry 1" ... "entry n", made CurrentForm.
    int addData(int n, const QString& msg1 = QStringLiteral("フォーラム"),
                const QString& msg2 = QStringLiteral("ライブラリ")) {
        int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [SAMPLE.DAT]");
        s.net = 1;
        s.Msg1 = msg1;
        s.Msg2 = msg2;
        for (int i = 1; i <= n; ++i)
            p.forms.appendEntry(f, QStringLiteral("entry %1").arg(i));
        // The job and copyOf() both go by CurrentForm, so a test that adds a second window has to
        // set it back to print the first.
        p.CurrentForm = f;
        return f;
    }

    // The header comes from the same function the job uses, so this checks which lines are printed
    // and in what order; the wording of the header is checked by the header tests alone.
    QStringList copyOf(int n) const {
        QStringList lines = PrintJob::headerLines(p, p.CurrentForm);
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("entry %1").arg(i);
        return lines;
    }

    FakePlatform platform;
    FakeFrame frame;
    // Needs platform and frame to exist already, so it is declared after them.
    Program p{platform, &frame};
    FakePrintSurface& printer = platform.printer;
};

TEST_F(PrintJobTest, HeaderBlockNamesNetAndFileAndSkipsEmptyLines) {
    const QString nifty = p.nets[1].columnCaption;
    struct Case {
        QString msg1, msg2;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("M1"),
         QStringLiteral("M2"),
         {QStringLiteral("ネット名：NIFTY-Serve        ファイル名：SAMPLE.DAT"), "M1", "M2",
          nifty}},
        {QString(),
         QStringLiteral("M2"),
         {QStringLiteral("ネット名：NIFTY-Serve        ファイル名：SAMPLE.DAT"), "M2", nifty}},
        {QStringLiteral("M1"),
         QString(),
         {QStringLiteral("ネット名：NIFTY-Serve        ファイル名：SAMPLE.DAT"), "M1", nifty}},
    };
    for (const Case& c : cases) {
        const int f = addData(1, c.msg1, c.msg2);
        EXPECT_EQ(PrintJob::headerLines(p, f), c.expected) << c.msg1.toStdString();
        // Releases the slot so that each case starts with no window left from the one before.
        p.forms.freeSlot(f);
    }
}

// A result window prints the column header it shows, over its command prefix.
TEST_F(PrintJobTest, ResultWindowHeaderStandsOverTheCommandColumn) {
    const int f = p.forms.freeResultSlot();
    FormSlot& r = p.forms[f];
    r.caption = QStringLiteral("NIFTY-Serve [検索結果]");
    r.net = 1;
    r.Msg1 = QStringLiteral("ＩＤ検索");
    r.columnCaption = p.nets[1].columnCaption;
    const QStringList h = PrintJob::headerLines(p, f);
    // Msg2 was not set and leaves no blank line, so the three lines are the names, Msg1 and the
    // column header.
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0], QStringLiteral("ネット名：NIFTY-Serve        ファイル名：検索結果"));
    EXPECT_EQ(h[2], QStringLiteral("コマンド        ") + p.nets[1].columnCaption);
}

TEST_F(PrintJobTest, CaptionWithoutBracketsGivesAnEmptyFileName) {
    const int f = addData(0);
    // The closing bracket stands before the opening one, so there is no text between a pair to
    // take as the file name; the label is still printed with nothing after it.
    p.forms[f].caption = QStringLiteral("NIFTY-Serve ]odd[");
    EXPECT_EQ(PrintJob::headerLines(p, f)[0],
              QStringLiteral("ネット名：NIFTY-Serve        ファイル名："));
}

TEST_F(PrintJobTest, ThreeCopiesAreThreeWholeDocuments) {
    addData(5);
    PrintJob job(p, printer, 3);
    ASSERT_TRUE(job.load());
    EXPECT_EQ(job.caption(), QStringLiteral("印刷中 - (1部目/全3部)"));
    QStringList captions;
    while (job.onTick() != PrintJob::Tick::Closed)
        captions << job.caption();
    EXPECT_TRUE(captions.contains(QStringLiteral("印刷中 - (2部目/全3部)")));
    ASSERT_EQ(printer.documents.size(), 3u);
    for (const auto& d : printer.documents) {
        EXPECT_EQ(d.lines, copyOf(5));
        EXPECT_TRUE(d.ended);
    }
    // Each copy is ended as a document of its own, but finish is called once for the whole job,
    // and the end sound also plays once rather than per copy.
    EXPECT_EQ(printer.finishCalls, 1);
    EXPECT_TRUE(job.completed());
    EXPECT_EQ(job.gaugeText(), QStringLiteral("100%"));
    EXPECT_EQ(platform.sounds, QStringList{QStringLiteral("/s/end.wav")});
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(PrintJobTest, EmptyWindowPrintsNothingAndStillEnds) {
    addData(0);
    PrintJob job(p, printer, 2);
    ASSERT_TRUE(job.load());
    EXPECT_EQ(job.onTick(), PrintJob::Tick::Continue); // copy 1 ends at once
    EXPECT_EQ(job.onTick(), PrintJob::Tick::Closed);
    // No document is begun, not even for the header, yet the end call is still made for each copy
    // and the job counts as finished, with its sound.
    EXPECT_TRUE(printer.documents.empty());
    EXPECT_EQ(printer.endCalls, 2);
    EXPECT_EQ(platform.sounds, QStringList{QStringLiteral("/s/end.wav")});
}

TEST_F(PrintJobTest, GaugeCountsOverAllCopies) {
    addData(200);
    PrintJob job(p, printer, 2);
    ASSERT_TRUE(job.load());
    EXPECT_EQ(job.gaugeText(), QStringLiteral("0%"));
    // Stops between the last entry of copy 1 and the tick that ends the copy. That tick prints
    // nothing, so entry 201 takes two more ticks. Only entries count, not header lines: 200 of 2 x
    // 200 is 50%.
    while (!(job.copy() == 1 && job.line() == 200))
        job.onTick();
    EXPECT_EQ(job.percent(), 50);
    EXPECT_EQ(job.gaugeText(), QStringLiteral("50%"));
    job.onTick(); // copy 1 ends
    job.onTick(); // line 1 of copy 2: 201 / 400 rounds to 50
    EXPECT_EQ(job.gaugeText(), QStringLiteral("50%"));
    job.onTick(); // 202 / 400 = 50.5, halfway to the even 50
    EXPECT_EQ(job.gaugeText(), QStringLiteral("50%"));
    job.onTick(); // 203 / 400 = 50.75
    EXPECT_EQ(job.gaugeText(), QStringLiteral("51%"));
}

TEST_F(PrintJobTest, StopAnsweredNoGoesOnWithTheNextLine) {
    addData(6);
    PrintJob job(p, printer, 1);
    ASSERT_TRUE(job.load());
    for (int i = 0; i < 3; ++i)
        job.onTick();
    job.requestStop();
    // The answer is queued beforehand because the question is asked inside the next onTick().
    platform.answer(Answer::No, QStringLiteral("印刷を中止してもよろしいですか？"));
    // One tick does it all: it asks, clears the request on No and prints entry 4 before it returns
    // Pause, so no line is lost or printed twice.
    EXPECT_EQ(job.onTick(), PrintJob::Tick::Pause);
    EXPECT_FALSE(job.stopRequested());
    EXPECT_EQ(printer.documents[0].lines.last(), QStringLiteral("entry 4"));
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Critical);
    EXPECT_EQ(platform.shown[0].box.buttons, Buttons::YesNo);
    job.runToEnd();
    EXPECT_EQ(printer.documents[0].lines, copyOf(6));
    EXPECT_EQ(platform.sounds,
              (QStringList{QStringLiteral("/s/stop.wav"), QStringLiteral("/s/end.wav")}));
}

TEST_F(PrintJobTest, StopAnsweredYesEndsTheDocumentAsItStands) {
    addData(6);
    PrintJob job(p, printer, 2);
    ASSERT_TRUE(job.load());
    for (int i = 0; i < 3; ++i)
        job.onTick();
    job.requestStop();
    platform.answer(Answer::Yes);
    EXPECT_EQ(job.onTick(), PrintJob::Tick::Closed);
    EXPECT_TRUE(job.ended());
    EXPECT_FALSE(job.completed());
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_TRUE(printer.documents[0].ended);
    // Three ticks printed entries 1 to 3. The question comes before the next line, so after Yes
    // entry 4 is missing, and copy 2 is never begun.
    EXPECT_EQ(printer.documents[0].lines.size(), PrintJob::headerLines(p, 1).size() + 3);
    // A stop by the user still ends and finishes the document, so the lines printed so far are
    // delivered; a printer failure abandons it instead.
    EXPECT_EQ(printer.finishCalls, 1);
    EXPECT_EQ(platform.sounds, QStringList{QStringLiteral("/s/stop.wav")}) << "no PrintEnd";
}

TEST_F(PrintJobTest, FailingPrinterClosesTheFormWithItsMessage) {
    addData(10);
    printer.failAtLine = 8;
    PrintJob job(p, printer, 1);
    ASSERT_TRUE(job.load());
    job.runToEnd();
    EXPECT_TRUE(job.ended());
    EXPECT_FALSE(job.completed());
    EXPECT_TRUE(printer.abandoned);
    EXPECT_EQ(printer.finishCalls, 0) << "a broken document is not delivered";
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0].box.text, printer.failText);
    EXPECT_EQ(platform.shown[0].box.icon, Icon::None);
    EXPECT_TRUE(platform.sounds.isEmpty());
}

TEST_F(PrintJobTest, FailureAtTheEndOfACopyOrOfTheJobIsShown) {
    for (bool atFinish : {false, true}) {
        // A fresh surface for each pass, so that the failure set for the end of a copy is not
        // still in force when the finish is tested.
        FakePrintSurface surface;
        (atFinish ? surface.failFinish : surface.failEnd) = QStringLiteral("書き込めません。");
        const int f = addData(2);
        PrintJob job(p, surface, 2);
        ASSERT_TRUE(job.load());
        job.runToEnd();
        EXPECT_FALSE(job.completed());
        EXPECT_EQ(platform.messageTexts(), QStringList{QStringLiteral("書き込めません。")});
        platform.shown.clear();
        p.forms.freeSlot(f);
    }
    // Also holds when only the finish fails, so the end sound has to wait until the finish has
    // succeeded; a job that printed all its copies can still fail here.
    EXPECT_TRUE(platform.sounds.isEmpty());
}

TEST_F(PrintJobTest, LoadGivesThePrintingFontAndAFailureClosesTheForm) {
    addData(3);
    p.settings.PrintFont =
        FontSetting{QStringLiteral("ＭＳ 明朝"), 11, true, false, false, true, 255};
    PrintJob job(p, printer, 1);
    ASSERT_TRUE(job.load());
    EXPECT_EQ(printer.font, p.settings.PrintFont);
    // The wait cursor was switched on during load() and is back off when it returns.
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_GT(platform.waitCalls, 0);

    FakePrintSurface broken;
    broken.failSetFont = QStringLiteral("フォントを設定できません。");
    PrintJob failing(p, broken, 1);
    EXPECT_FALSE(failing.load());
    EXPECT_TRUE(failing.ended());
    // A job whose load failed can still be ticked: it reports Closed at once and prints nothing.
    EXPECT_EQ(failing.onTick(), PrintJob::Tick::Closed);
    EXPECT_TRUE(broken.documents.empty());
    EXPECT_EQ(platform.messageTexts(), QStringList{broken.failSetFont});
}

TEST_F(PrintJobTest, TheFormPrintedIsTheOneCurrentWhenItOpened) {
    const int a = addData(2);
    addData(4);
    p.CurrentForm = a;
    PrintJob job(p, printer, 1);
    ASSERT_TRUE(job.load());
    // Switched after load() to the window with four entries; the job keeps its own form number, so
    // it prints the two entries of the first window.
    p.CurrentForm = 2;
    job.runToEnd();
    EXPECT_EQ(job.form(), a);
    EXPECT_EQ(printer.allLines().size(), PrintJob::headerLines(p, a).size() + 2);
}

// Adds nothing to the fixture but a suite name of its own. The commands open their printer through
// the platform, so their output appears in the same printer member.
class PrintCommandTest : public PrintJobTest {};

TEST_F(PrintCommandTest, CancelledDialogIsSilent) {
    addData(3);
    platform.cancelPrint();
    PrintCommand(p);
    EXPECT_EQ(platform.printersOpened, 0);
    EXPECT_TRUE(platform.shown.empty());
    ASSERT_EQ(platform.printRequests.size(), 1u);
    EXPECT_EQ(platform.printRequests[0].helpContext, 1);
    // The document name is the part of the caption between the brackets, without the net name.
    EXPECT_EQ(platform.printRequests[0].documentName, QStringLiteral("SAMPLE.DAT"));
}

TEST_F(PrintCommandTest, DialogAndPrinterFailuresAreShown) {
    addData(3);
    platform.printAnswers.push_back(
        {DialogOutcome::Error, 1, QStringLiteral("印刷ダイアログの失敗")});
    // Uses up the queued error before the next answer is added, so the first run fails in the
    // dialog and the second on opening the printer. Neither gets as far as the form.
    PrintCommand(p);
    platform.choosePrint(1);
    platform.printerError = QStringLiteral("プリンタが使えません。");
    PrintCommand(p);
    EXPECT_EQ(platform.messageTexts(), (QStringList{QStringLiteral("印刷ダイアログの失敗"),
                                                    QStringLiteral("プリンタが使えません。")}));
    EXPECT_EQ(frame.printForms, 0);
    EXPECT_TRUE(printer.documents.empty());
}

TEST_F(PrintCommandTest, ChosenCopiesArePrintedInTheForm) {
    addData(3);
    platform.choosePrint(2);
    int ticks = 0;
    // Takes the place of the form's timer loop. It has to tick until Closed, since PrintCommand()
    // abandons a job that is still unfinished when the form returns.
    frame.onPrintForm = [&](PrintJob& job) {
        EXPECT_EQ(job.copies(), 2);
        while (job.onTick() != PrintJob::Tick::Closed)
            ++ticks;
        return true;
    };
    PrintCommand(p);
    EXPECT_EQ(frame.printForms, 1);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(printer.documents.size(), 2u);
    EXPECT_FALSE(printer.abandoned);
}

TEST_F(PrintCommandTest, AFormThatGoesAwayUnfinishedAbandonsTheJob) {
    addData(3);
    platform.choosePrint(1);
    frame.onPrintForm = [](PrintJob& job) {
        // One tick prints the first of three entries. The callback returns true all the same, so
        // it is the state of the job that decides, not the return value.
        job.onTick();
        return true;
    };
    PrintCommand(p);
    EXPECT_TRUE(printer.abandoned);
}

TEST_F(PrintCommandTest, PrinterSetupShowsOnlyFailures) {
    platform.setupAnswers.push_back({DialogOutcome::Cancelled, {}});
    platform.setupAnswers.push_back({DialogOutcome::Chosen, {}});
    platform.setupAnswers.push_back({DialogOutcome::Error, QStringLiteral("設定できません。")});
    for (int i = 0; i < 3; ++i)
        PrinterSetupCommand(p);
    // The dialog is opened on all three runs; cancelling and choosing both stay silent, and just
    // the error leaves a message.
    EXPECT_EQ(platform.setupRequests, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(platform.messageTexts(), QStringList{QStringLiteral("設定できません。")});
}

TEST_F(PrintCommandTest, PrintWindowRunsOneCopyWithoutAView) {
    const int a = addData(4);
    addData(1);
    // Window a is printed although the second window is current, so PrintWindow() has to change
    // CurrentForm for the job and put it back.
    EXPECT_TRUE(PrintWindow(p, a, printer));
    EXPECT_EQ(p.CurrentForm, 2) << "CurrentForm is restored";
    ASSERT_EQ(printer.documents.size(), 1u);
    // copyOf() reads CurrentForm for its header, so it is set to the printed window, after the
    // check that it was restored.
    p.CurrentForm = a;
    EXPECT_EQ(printer.documents[0].lines, copyOf(4));
    EXPECT_FALSE(PrintWindow(p, 7, printer)) << "no window in slot 7";
}

} // namespace
