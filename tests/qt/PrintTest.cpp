// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintCommands.h"

#include "app/Startup.h"
#include "catalogue/Opening.h"
#include "frame/MenuEnabling.h"
#include "pdf/PdfFileSurface.h"
#include "print/PrintJob.h"
#include "program/Program.h"
#include "program/SoundEvents.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"
#include "qt/views/PrintFormView.h"
#include "support/FakePlatform.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using test::onNextModal;

using test::pdfFonts;
using test::pdfText;

std::vector<QStringList> pagesOf(const QString& text) {
    return test::pdfPages(text);
}

// Tests that need no window: the program runs on a fake platform that records the message boxes it
// is asked to show. The platform is declared before the program, which is built on it and has to
// be destroyed first.
struct PrintFixture : ::testing::Test {
    test::TempDir dir;
    test::FakePlatform fake;
    Program p{fake};

    PrintFixture() { p.settings.setDefaults(QStringLiteral("/k/"), 9); }

    // A data window of net 1 whose entries are numbered "n  データ n" lines.
    int addData(int n, const QString& caption = QStringLiteral("NIFTY-Serve [SAMPLE.DAT]")) {
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = caption;
        s.net = 1;
        s.Msg1 = QStringLiteral("＜テストフォーラム＞");
        s.Msg2 = QStringLiteral("ライブラリ１");
        // Every %1 is replaced by the first arg, padded to five places, so entry 7 is "    7
        // GBB00007 96/11/28  データ番号    7". The runs of blanks are why the tests compare against
        // simplified() text.
        for (int i = 1; i <= n; ++i)
            p.forms.appendEntry(f, QStringLiteral("%1  GBB%2 96/11/28  データ番号%1")
                                       .arg(i, 5)
                                       .arg(i, 5, 10, QLatin1Char('0')));
        return f;
    }
};

TEST_F(PrintFixture, CopiesFollowInOneFileEachFromANewPage) {
    const int f = addData(200);
    const QString out = dir.file(QStringLiteral("copies.pdf"));
    PdfFileSurface pdf(out);
    ASSERT_TRUE(PrintWindow(p, f, pdf, 3));
    const std::vector<QStringList> pages = pagesOf(pdfText(out));
    const QStringList header = PrintJob::headerLines(p, f);
    int copies = 0;
    QStringList entries;
    // Each page is taken by copy because its last line is removed below.
    for (QStringList page : pages) {
        ASSERT_FALSE(page.isEmpty());
        EXPECT_LT(page.size(), 200) << "a page holds only the lines that fit";
        page.removeLast(); // the page number at the foot
        // Only the first page of a copy begins with the header, so counting such pages counts the
        // copies. On the other pages all lines left after the page number are entries.
        if (page[0] == header[0].simplified()) {
            ++copies;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(page[i], header[i].simplified()) << "the header block opens each copy";
            entries << page.mid(4);
        } else {
            entries << page;
        }
    }
    EXPECT_EQ(copies, 3);
    EXPECT_GE(pages.size(), 6u) << "200 lines of 8 points take more than one A4 page";
    ASSERT_EQ(entries.size(), 600);
    // Entry i of copy c stands at c * 200 + i - 1: the first entry of the third copy is at 400.
    // This proves the order as well as the number of lines.
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i <= 200; ++i)
            ASSERT_EQ(entries[c * 200 + i - 1], p.forms[f].entry(i).simplified()) << c << " " << i;
}

TEST_F(PrintFixture, LongLineIsCutAtThePageEdgeNotWrapped) {
    const int f = addData(2);
    // Becomes the third entry: a recognisable start, 300 wide characters that cannot fit on the
    // line, and an end mark that must not appear in the PDF.
    p.forms.appendEntry(f, QStringLiteral("長い行") + QString(300, u'あ') + QStringLiteral("末尾"));
    const QString out = dir.file(QStringLiteral("long.pdf"));
    PdfFileSurface pdf(out);
    ASSERT_TRUE(PrintWindow(p, f, pdf));
    const QString text = pdfText(out);
    const std::vector<QStringList> pages = pagesOf(text);
    ASSERT_EQ(pages.size(), 1u);
    // Four header lines, three entries and the page number make eight. A wrapped line would add to
    // this.
    EXPECT_EQ(pages[0].size(), 4 + 3 + 1) << text.toStdString();
    // Index 6 is the third entry, after four header lines and two ordinary entries.
    EXPECT_TRUE(pages[0][6].startsWith(QStringLiteral("長い行ああ")));
    EXPECT_FALSE(text.contains(QStringLiteral("末尾"))) << "what passes the page is not printed";
}

TEST_F(PrintFixture, PdfUsesThePrintingFontEvenWhenItsFaceIsMissing) {
    const int f = addData(3);
    for (const char* face : {"System", "NoSuchFaceAnywhere"}) {
        p.settings.PrintFont = FontSetting{QString::fromLatin1(face), 12};
        const QString out = dir.file(QString::fromLatin1(face) + QStringLiteral(".pdf"));
        PdfFileSurface pdf(out);
        ASSERT_TRUE(PrintWindow(p, f, pdf)) << face;
        EXPECT_TRUE(pdfText(out).contains(QStringLiteral("データ番号")));
        EXPECT_EQ(p.settings.PrintFont.name, QString::fromLatin1(face)) << "the name is kept";
        const QString used = pdfFonts(out);
        // Only "System" has a definite substitute to check; for the unknown face it is enough that
        // the text is printed. The QByteArray makes this a comparison of contents, not of
        // pointers.
        if (QByteArray(face) == "System")
            EXPECT_TRUE(used.contains(QStringLiteral("IPAGothic"))) << used.toStdString();
    }
}

// With no entries PrintWindow still succeeds and makes the file, but no header and no page number
// are printed, even when two copies are asked for. trimmed() also takes away form feeds, so page
// breaks in the extracted text do not count as text.
TEST_F(PrintFixture, EmptyWindowGivesAFileWithOneEmptyPage) {
    const int f = addData(0);
    const QString out = dir.file(QStringLiteral("empty.pdf"));
    PdfFileSurface pdf(out);
    ASSERT_TRUE(PrintWindow(p, f, pdf, 2));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE(pdfText(out).trimmed().isEmpty());
}

TEST_F(PrintFixture, UnwritableFileIsReportedAndAnOldFileStays) {
    const int f = addData(5);
    // The folder does not exist, so the file cannot be made. PrintWindow has to return false and
    // show exactly one box, without an icon.
    PdfFileSurface missing(dir.file(QStringLiteral("no/such/folder/out.pdf")));
    EXPECT_FALSE(PrintWindow(p, f, missing));
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_EQ(fake.shown[0].box.icon, Icon::None);
    EXPECT_FALSE(fake.shown[0].box.text.isEmpty());

    // A stop after a failure elsewhere: an abandoned job leaves the old file alone.
    const QString old = dir.write(QStringLiteral("old.pdf"), "old contents");
    PdfFileSurface pdf(old);
    // The surface is driven directly here, without PrintWindow. One line is printed before
    // abandon(), so a job that has already begun is the one dropped.
    pdf.setFont(p.settings.PrintFont);
    EXPECT_TRUE(pdf.printLine(QStringLiteral("line")).isEmpty());
    pdf.abandon();
    EXPECT_EQ(dir.read(old), QByteArray("old contents"));
}

// The main window's print command over the program's printer set to a PDF file: the print
// dialog, frmPrint, the copies.
struct PrintWindowFixture : test::MainWindowFixture {
    void SetUp() override {
        p.settings.setDefaults(QStringLiteral("/k/"), 9);
        showWindow(true);
        OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
        // The sample has to land in form 1, because the tests below read and extend p.forms[1].
        ASSERT_EQ(p.CurrentForm, 1);
    }
};

TEST_F(PrintWindowFixture, PrintDialogThenFormPrintEveryCopy) {
    const QString out = dir.file(QStringLiteral("gui.pdf"));
    QPrinter& printer = platform.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    bool rangeHidden = false;
    // Set up before the command, because runCommand does not return until the dialog has been
    // closed. What the callback notes is checked afterwards.
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* range = dialog->findChild<QWidget*>(QStringLiteral("gbPrintRange"));
        // A dialog without the range box passes as well as one that hides it.
        rangeHidden = !range || range->isHidden();
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_NE(copies, nullptr);
        EXPECT_EQ(copies->value(), 1);
        copies->setValue(2);
        dialog->accept();
    });
    window->runCommand("mnuPrint");
    EXPECT_TRUE(rangeHidden);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const std::vector<QStringList> pages = pagesOf(pdfText(out));
    // The sample fits on one page, so two copies give two pages. Each ends in "- 1 -" because
    // numbering starts again with every copy.
    ASSERT_EQ(pages.size(), 2u);
    for (const QStringList& page : pages) {
        EXPECT_EQ(page[0], QStringLiteral("ネット名：NIFTY-Serve ファイル名：NIFTY_FGAL3.DAT"));
        EXPECT_EQ(page.size(), 4 + p.forms[1].entryCount() + 1);
        EXPECT_EQ(page.last(), QStringLiteral("- 1 -"));
    }
    // The dialog's 2 must not stay in the printer: the program already prints the text twice, and
    // a printer count of 2 on top would give four.
    EXPECT_EQ(printer.copyCount(), 1) << "the program prints the copies itself";
}

TEST_F(PrintWindowFixture, CancelledPrintDialogPrintsNothing) {
    const QString out = dir.file(QStringLiteral("cancel.pdf"));
    platform.printer().setOutputFormat(QPrinter::PdfFormat);
    platform.printer().setOutputFileName(out);
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    window->runCommand("mnuPrint");
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(PrintWindowFixture, PrinterSetupIsThePageSetupOfTheProgramsPrinter) {
    QString seen;
    onNextModal([&](QWidget* w) {
        // The class name is stored as text because the dialog is only looked at while it is open.
        // Rejecting it then leaves the page set-up as it was.
        seen = QString::fromLatin1(w->metaObject()->className());
        qobject_cast<QDialog*>(w)->reject();
    });
    window->runCommand("mnuPrintSet");
    EXPECT_EQ(seen, QStringLiteral("QPageSetupDialog"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// frmPrint over a large window: its caption and texts, the gauge, Esc and the stop question.
TEST_F(PrintWindowFixture, FormAsksBeforeStoppingAndGoesOnWhenTheAnswerIsNo) {
    FormSlot& s = p.forms[1];
    // Repeats the first entry up to 3000 lines, so that printing is still going on when the 30 ms
    // timer below fires.
    while (s.entryCount() < 3000)
        p.forms.appendEntry(1, s.entry(1));
    const QString out = dir.file(QStringLiteral("stop.pdf"));
    PdfFileSurface pdf(out);
    pdf.setFont(p.settings.PrintFont);
    PrintJob job(p, pdf, 2);
    // The job is loaded before the form is built over it, and the form's caption already shows the
    // copy and the total.
    ASSERT_TRUE(job.load());
    PrintFormView view(p, job, window.get());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("印刷中 - (1部目/全2部)"));
    EXPECT_EQ(view.waitLabel()->text(), QStringLiteral("しばらくお待ち下さい。"));
    EXPECT_EQ(view.stopButton()->text(), QStringLiteral("中止(&S)"));
    EXPECT_TRUE(view.stopButton()->isDefault());
    // The caption is measured in bold, the widest it is likely to be drawn, with 100 pixels added
    // for the title bar's buttons.
    QFont title = view.font();
    title.setBold(true);
    EXPECT_GT(view.width(), QFontMetrics(title).horizontalAdvance(view.windowTitle()) + 100)
        << "the caption is not cut off behind the title bar's buttons";

    QString question;
    int answeredAtLine = 0;
    int answeredAtCopy = 0;
    // Esc once the form is printing; the question comes at the next step and is answered No.
    QTimer::singleShot(30, &view, [&] {
        // The key press only asks for a stop and returns, so the handler for the question can
        // still be set up after it.
        QTest::keyClick(view.stopButton(), Qt::Key_Escape);
        onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            question = box->text();
            // The position is noted while the question is open, to show that it came in the middle
            // of printing.
            answeredAtLine = job.line();
            answeredAtCopy = job.copy();
            for (QAbstractButton* b : box->buttons())
                if (b->text().startsWith(QStringLiteral("いいえ")))
                    b->click();
        });
    });
    view.exec();
    EXPECT_EQ(question, QStringLiteral("印刷を中止してもよろしいですか？"));
    EXPECT_TRUE(job.completed());
    // The line alone would not do: at the start of the second copy it may be 0 again, and then the
    // copy number proves the progress.
    EXPECT_TRUE(answeredAtLine > 0 || answeredAtCopy > 1);
    const QString text = pdfText(out);
    // The net name stands once in each copy's header, so two hits mean that the copy after the
    // question was printed too.
    EXPECT_EQ(text.count(QStringLiteral("ネット名：")), 2);
}

// A second start's file waits in the store while frmPrint is open and opens once it closes.
TEST_F(PrintWindowFixture, HandoverWaitsUntilTheFormCloses) {
    FormSlot& s = p.forms[1];
    while (s.entryCount() < 3000)
        p.forms.appendEntry(1, s.entry(1));
    // Puts a file name where PollHandover looks for one, as a second start would. Nothing opens
    // until PollHandover is called.
    p.platform.settings().write(QStringLiteral("Kestrin"), QStringLiteral("Settei"),
                                QStringLiteral("Command"),
                                QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/yuinet_f12.dat"));
    PdfFileSurface pdf(dir.file(QStringLiteral("handover.pdf")));
    PrintJob job(p, pdf, 1);
    ASSERT_TRUE(job.load());
    PrintFormView view(p, job, window.get());
    // Starts as true, so the test also fails if the timer never fires and the poll during printing
    // never happens.
    bool openedWhilePrinting = true;
    QTimer::singleShot(30, &view, [&] {
        PollHandover(p);
        openedWhilePrinting = p.forms[2].inUse();
    });
    view.exec();
    EXPECT_FALSE(openedWhilePrinting);
    // The same call now opens the file in form 2, form 1 being taken by the sample. This shows
    // that the earlier poll left the request in the store and did not drop it.
    PollHandover(p);
    EXPECT_TRUE(p.forms[2].inUse());
}

TEST_F(PrintWindowFixture, StopAnsweredYesKeepsWhatWasPrinted) {
    FormSlot& s = p.forms[1];
    // 5000 entries in three copies keep the job busy well beyond the 20 ms after which the stop
    // button is clicked.
    while (s.entryCount() < 5000)
        p.forms.appendEntry(1, s.entry(1));
    const QString out = dir.file(QStringLiteral("stopped.pdf"));
    PdfFileSurface pdf(out);
    PrintJob job(p, pdf, 3);
    ASSERT_TRUE(job.load());
    PrintFormView view(p, job, window.get());
    QTimer::singleShot(20, &view, [&] {
        view.stopButton()->click();
        onNextModal([](QWidget* w) {
            for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
                if (b->text().startsWith(QStringLiteral("はい")))
                    b->click();
        });
    });
    view.exec();
    // ended() is true for a stopped job too; completed() is true only when everything was printed.
    // Code that must tell the two apart needs both.
    EXPECT_TRUE(job.ended());
    EXPECT_FALSE(job.completed());
    const QString text = pdfText(out);
    EXPECT_TRUE(text.contains(QStringLiteral("ネット名：")));
    // The file stays readable after a stop, unlike after abandon(), but at least the third copy's
    // header must be missing.
    EXPECT_LT(text.count(QStringLiteral("ネット名：")), 3);
}

} // namespace
} // namespace kestrin
