// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintCommands.h"

#include "pdf/PdfFileSurface.h"
#include "print/PrintJob.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct PrintedPage : ::testing::Test {
    test::TempDir dir;
    test::FakePlatform fake;
    Program p{fake};

    PrintedPage() { p.settings.setDefaults(QStringLiteral("/k/"), 9); }

    int addData(int n) {
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.caption = QStringLiteral("NIFTY-Serve [SAMPLE.DAT]");
        s.net = 1;
        s.Msg1 = QStringLiteral("＜テストフォーラム＞");
        for (int i = 1; i <= n; ++i)
            p.forms.appendEntry(f, QStringLiteral("%1  GBB%2 96/11/28  データ番号%1")
                                       .arg(i, 5)
                                       .arg(i, 5, 10, QLatin1Char('0')));
        return f;
    }

    // The first page rendered at 100 dots per inch in colour (pdftoppm, poppler-utils).
    QImage firstPage(const QString& pdf) {
        QProcess run;
        const QString stem = pdf + QStringLiteral(".page");
        run.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                   stem});
        EXPECT_TRUE(run.waitForFinished(30000) && run.exitCode() == 0)
            << "pdftoppm (poppler-utils) could not render " << pdf.toStdString();
        return QImage(stem + QStringLiteral(".png"));
    }
};

// The darkest pixel of a page and the most saturated one's hue.
struct Ink {
    int darkest = 255;
    int reddest = 0; // red minus the larger of green and blue
};

Ink inkOf(const QImage& page) {
    Ink ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            ink.darkest = std::min(ink.darkest, std::max({c.red(), c.green(), c.blue()}));
            ink.reddest = std::max(ink.reddest, c.red() - std::max(c.green(), c.blue()));
        }
    return ink;
}

TEST_F(PrintedPage, PaperGetsBlackInkUnderADarkThemeUnlessAColourWasChosen) {
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::WindowText, QColor(0xD0, 0xD0, 0xD0));
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(dark);
    const int f = addData(20);
    p.settings.PrintFont = FontSetting{QStringLiteral("IPAGothic"), 14};

    const QString plain = dir.file(QStringLiteral("plain.pdf"));
    {
        PdfFileSurface pdf(plain);
        ASSERT_TRUE(PrintWindow(p, f, pdf));
    }
    p.settings.PrintFont.color = 0x0000FF; // red, &H000000FF&
    const QString red = dir.file(QStringLiteral("red.pdf"));
    {
        PdfFileSurface pdf(red);
        ASSERT_TRUE(PrintWindow(p, f, pdf));
    }
    QApplication::setPalette(saved);

    const Ink black = inkOf(firstPage(plain));
    EXPECT_LT(black.darkest, 0x40) << "the theme's pale text colour is not used on paper";
    EXPECT_LT(black.reddest, 0x20);
    EXPECT_GT(inkOf(firstPage(red)).reddest, 0x80) << "a chosen printing colour is kept";
}

TEST_F(PrintedPage, EveryPageHasItsNumberAtTheFootAndEachCopyCountsFromOne) {
    const int f = addData(300);
    const QString out = dir.file(QStringLiteral("numbered.pdf"));
    {
        PdfFileSurface pdf(out);
        ASSERT_TRUE(PrintWindow(p, f, pdf, 2));
    }
    const std::vector<QStringList> pages = test::pdfPages(test::pdfText(out));
    ASSERT_GE(pages.size(), 4u);
    const QStringList header = PrintJob::headerLines(p, f);
    QStringList entries;
    int copies = 0, expected = 0;
    for (const QStringList& page : pages) {
        ASSERT_GE(page.size(), 2);
        if (page[0] == header[0].simplified()) {
            ++copies;
            expected = 0;
            for (int i = 0; i < header.size(); ++i)
                EXPECT_EQ(page[i], header[i].simplified()) << "the header opens the copy";
            entries << page.mid(header.size(), page.size() - header.size() - 1);
        } else {
            entries << page.mid(0, page.size() - 1);
        }
        EXPECT_EQ(page.last(), QStringLiteral("- %1 -").arg(++expected));
    }
    EXPECT_EQ(copies, 2);
    ASSERT_EQ(entries.size(), 600) << "no entry is lost under the foot";
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(entries[300 + i - 1], p.forms[f].entry(i).simplified()) << i;
}

} // namespace
} // namespace kestrin
