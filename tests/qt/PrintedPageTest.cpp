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
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Tests that look at the finished PDF through the poppler tools: its ink, its line order and where
// its words stand. As the program keeps a reference to the fake platform, the platform is declared
// first.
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
        // With -singlefile pdftoppm adds only ".png" to this stem, with no page number, so the
        // name of the image is known beforehand.
        const QString stem = pdf + QStringLiteral(".page");
        run.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                   stem});
        EXPECT_TRUE(run.waitForFinished(30000) && run.exitCode() == 0)
            << "pdftoppm (poppler-utils) could not render " << pdf.toStdString();
        // If no image was made this is a null image of height 0. inkOf then returns its starting
        // values, and the darkness check fails on 255.
        return QImage(stem + QStringLiteral(".png"));
    }
};

// The darkest pixel of a page and the most saturated one's hue.
struct Ink {
    // Starts at white, so that any darker pixel lowers it.
    int darkest = 255;
    int reddest = 0; // red minus the larger of green and blue
};

Ink inkOf(const QImage& page) {
    Ink ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel is as dark as its brightest channel. Pure red (255, 0, 0) counts as 255 and
            // not as dark; only a pixel near black gives a low value.
            ink.darkest = std::min(ink.darkest, std::max({c.red(), c.green(), c.blue()}));
            // Grey and white give 0 because their channels are equal; pure red gives 255 - 0 =
            // 255.
            ink.reddest = std::max(ink.reddest, c.red() - std::max(c.green(), c.blue()));
        }
    return ink;
}

TEST_F(PrintedPage, PaperGetsBlackInkUnderADarkThemeUnlessAColourWasChosen) {
    // The palette belongs to the whole application, so it is kept here and put back once both
    // files are printed.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    // If this pale grey reached the paper, the darkest pixel would be about 0xD0, far above the
    // limit of 0x40 checked below.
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
    // Red is in the lowest byte here, the reverse of Qt's own QRgb, in which 0x0000FF is blue.
    p.settings.PrintFont.color = 0x0000FF; // red, &H000000FF&
    const QString red = dir.file(QStringLiteral("red.pdf"));
    {
        PdfFileSurface pdf(red);
        ASSERT_TRUE(PrintWindow(p, f, pdf));
    }
    QApplication::setPalette(saved);

    const Ink black = inkOf(firstPage(plain));
    EXPECT_LT(black.darkest, 0x40) << "the theme's pale text colour is not used on paper";
    // Black and grey edges have nearly equal channels, so hardly any red may show on the plain
    // page.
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
    // 300 entries need at least two pages, which makes four for two copies. Without a second page
    // the running number would not be tested.
    ASSERT_GE(pages.size(), 4u);
    const QStringList header = PrintJob::headerLines(p, f);
    QStringList entries;
    int copies = 0, expected = 0;
    for (const QStringList& page : pages) {
        ASSERT_GE(page.size(), 2);
        if (page[0] == header[0].simplified()) {
            ++copies;
            // A header page starts a new copy. The number is raised before it is compared, so 0
            // here makes this page expect "- 1 -" and the next one "- 2 -".
            expected = 0;
            for (int i = 0; i < header.size(); ++i)
                EXPECT_EQ(page[i], header[i].simplified()) << "the header opens the copy";
            // Takes what lies between the header and the page number; the final - 1 leaves the
            // number out.
            entries << page.mid(header.size(), page.size() - header.size() - 1);
        } else {
            entries << page.mid(0, page.size() - 1);
        }
        EXPECT_EQ(page.last(), QStringLiteral("- %1 -").arg(++expected));
    }
    EXPECT_EQ(copies, 2);
    ASSERT_EQ(entries.size(), 600) << "no entry is lost under the foot";
    // The second copy occupies indexes 300 to 599, so entry 1 is looked for at 300. A line lost or
    // doubled in the first copy would shift all of these.
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(entries[300 + i - 1], p.forms[f].entry(i).simplified()) << i;
}

struct Word {
    QString text;
    QRectF box; // in points, from the page's top left
};

// Each page's size and words as pdftotext -bbox (poppler-utils) places them.
std::vector<std::pair<QSizeF, std::vector<Word>>> pdfWords(const QString& pdf) {
    QProcess run;
    // The final "-" makes pdftotext write to standard output, which is read below.
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(run.waitForFinished(30000) && run.exitCode() == 0);
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    // One pattern with two alternatives: groups 1 and 2 are filled for a page, groups 3 to 7 for a
    // word. An empty group 1 therefore means that a word was matched.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<std::pair<QSizeF, std::vector<Word>>> pages;
    // Matches come in the order of the output, so each word belongs to the page added last. Words
    // before the first page are dropped.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.empty()) {
            pages.back().second.push_back(
                {m.captured(7),
                 QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                        QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))});
        }
    }
    return pages;
}

// A real printer prints the whole page: whatever the printer set-up chose, every word stands
// at least 10 mm from each edge, the page number below the lines; the PDF is titled by the
// catalogue's caption.
TEST_F(PrintedPage, EverythingStandsTenMillimetresInsideTheEdgesAndTheTitleIsTheCaption) {
    const int f = addData(120);
    // The caption begins with an asterisk, which the title checked at the end must not have.
    p.forms[f].caption = QStringLiteral("*NIFTY-Serve [SAMPLE.DAT]");
    // 10 mm are 10 / 25.4 * 72, about 28.35 points, the unit of the word boxes.
    const double tenMm = 10 / 25.4 * 72;
    const struct {
        const char* why;
        QMarginsF margins; // millimetres
    } layouts[] = {{"the default layout", {}},
                   {"a set-up with 3 mm margins", {3, 3, 3, 3}},
                   {"a set-up with wider margins", {25, 12, 25, 30}}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.why);
        // Each pass writes to the same name, so the title check after the loop reads the PDF of
        // the last layout.
        const QString out = dir.file(QStringLiteral("margins.pdf"));
        {
            QPageLayout layout = PdfFileSurface::defaultPageLayout();
            // Margins of zero stand for "leave the default layout alone", not for printing up to
            // the edge.
            if (!l.margins.isNull())
                layout.setMargins(l.margins);
            PdfFileSurface pdf(out, layout);
            ASSERT_TRUE(PrintWindow(p, f, pdf, 1));
        }
        const auto pages = pdfWords(out);
        ASSERT_GE(pages.size(), 2u);
        // The larger of 10 mm and the chosen margin holds for each side: 3 mm becomes 10, while
        // 25, 12, 25 and 30 stay as they are.
        const QMarginsF least(std::max(10.0, l.margins.left()), std::max(10.0, l.margins.top()),
                              std::max(10.0, l.margins.right()),
                              std::max(10.0, l.margins.bottom()));
        for (const auto& [size, words] : pages) {
            ASSERT_FALSE(words.empty());
            // The allowed area in points, widened by half a point on each side for rounding. A
            // left margin of 25 mm gives 70.87 - 0.5 = 70.37.
            const QRectF inside(
                QPointF(least.left() / 25.4 * 72 - 0.5, least.top() / 25.4 * 72 - 0.5),
                QPointF(size.width() - least.right() / 25.4 * 72 + 0.5,
                        size.height() - least.bottom() / 25.4 * 72 + 0.5));
            double lowestLine = 0;
            for (const Word& w : words) {
                EXPECT_TRUE(inside.contains(w.box)) << w.text.toStdString();
                if (w.text != u"-" && !w.box.isNull() && w.box.bottom() < words.back().box.top())
                    lowestLine = std::max(lowestLine, w.box.bottom());
            }
            EXPECT_GE(size.height() - words.back().box.bottom(), tenMm - 0.5);
            EXPECT_LT(lowestLine, words.back().box.top())
                << "the page number stands below the lines";
        }
        // The page number is cut into three words at its blanks, so the last word of a page is the
        // closing dash.
        EXPECT_EQ(pages[0].second.back().text, QStringLiteral("-")) << "\"- 1 -\" ends the page";
    }

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.file(QStringLiteral("margins.pdf"))});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // Multiline mode ties ^ and $ to the one line with the title, so an asterisk left in front of
    // the name would fail the match.
    EXPECT_TRUE(infoText.contains(
        QRegularExpression(QStringLiteral("^Title: +NIFTY-Serve \\[SAMPLE\\.DAT\\]$"),
                           QRegularExpression::MultilineOption)))
        << infoText.toStdString();
}

} // namespace
} // namespace kestrin
