// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;

// Prints an open catalogue to a PDF with the batch command's print verb, then reads the PDF back
// to check its text and fonts. The fixture writes one NIFTY-Serve catalogue whose empty Msg2 and
// marked second entry are the cases that the page layout has to treat specially. The remaining
// tests cover the font taken from the settings file and the two ways of failing: a bad line ends
// the script with status 2, while a file that cannot be written lets it go on and ends with status
// 1.
class PrintVerb : public ::testing::Test {
protected:
    PrintVerb() {
        dir.writeLines(
            QStringLiteral("fgal.dat"),
            {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
             QStringLiteral("Msg1=＜ゲーム＆アニメ画像フォーラム＞"), QStringLiteral("Msg2="),
             QStringLiteral("   3  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士の絵"),
             QStringLiteral("*  2  PXA02615 96/11/26  131815  115 B DRAGON.LZH   竜"),
             QStringLiteral("   1  QZF04421 96/11/09  576351  365 B FIRST.LZH    最初の一枚")});
    }
    CliRun run(const QString& script) {
        return kestrin::test::runCli({QStringLiteral("batch"), QStringLiteral("-")}, dir.path(),
                                     dir.file(QStringLiteral("home")), script.toUtf8());
    }
    kestrin::test::TempDir dir;
};

TEST_F(PrintVerb, OneCopyOfTheWindowAsThePrintCommandPrintsIt) {
    // The name with "out/.." in it must come to fgal.pdf in the run's own folder, which is where
    // the PDF is looked for below.
    const CliRun r = run(QStringLiteral("open fgal.dat\nprint fgal.dat out/../fgal.pdf\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A successful print is silent on both streams.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const auto pages = kestrin::test::pdfPages(kestrin::test::pdfText(dir.file("fgal.pdf")));
    ASSERT_EQ(pages.size(), 1u);
    // The header block (Msg2 is empty and left out), then the entries without their marks,
    // then the page number.
    EXPECT_EQ(pages[0].size(), 7);
    // Seven lines in all: this title, Msg1, the column title, three entries and the page number.
    // An empty line printed for Msg2 would make eight.
    EXPECT_EQ(pages[0][0], QStringLiteral("ネット名：NIFTY-Serve ファイル名：FGAL.DAT"));
    EXPECT_EQ(pages[0][1], QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞"));
    EXPECT_TRUE(pages[0][2].startsWith(QStringLiteral("番号 ID")));
    // This entry is marked in the catalogue, yet its printed line starts with the number and has
    // no "*".
    EXPECT_EQ(pages[0][4], QStringLiteral("2 PXA02615 96/11/26 131815 115 B DRAGON.LZH 竜"));
    EXPECT_EQ(pages[0][6], QStringLiteral("- 1 -"));
}

TEST_F(PrintVerb, TakesThePrintingFontOfTheSettings) {
    // Must be written before the run, as the batch process takes its font from the stored
    // settings.
    dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"),
              QStringLiteral("[Font]\nPrintFontName=IPAMincho\nPrintFontSize=11\n").toUtf8());
    const CliRun r = run(QStringLiteral("open fgal.dat\nprint fgal.dat fgal.pdf\n"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(
        kestrin::test::pdfFonts(dir.file("fgal.pdf")).contains(QStringLiteral("IPAMincho")));
}

TEST_F(PrintVerb, BadLinesAndFailuresAreSaid) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"open fgal.dat\nprint fgal.dat\n", "line 2: usage: print WINDOW PDF-FILE\n"},
        {"print other.dat x.pdf\n", "line 1: \"other.dat\" is not open\n"},
        {"open fgal.dat\nprint fgal.dat \"\"\n", "line 2: \"\" is no file name\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(QString::fromUtf8(c.script));
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err.toStdString(), c.error);
    }
    // A refused line must not leave even an empty PDF behind.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());

    // A file that cannot be written is said among the messages; the script goes on, to exit 1.
    const CliRun r = run(QStringLiteral("open fgal.dat\nprint fgal.dat no/such/dir/a.pdf\nshow\n"));
    EXPECT_EQ(r.status, 1);
    // The message comes first on stdout and names the full path, although the script gave a
    // relative one.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("「") + dir.file("no/such/dir/a.pdf")))
        << r.out.toStdString();
    // The show after the failed print still ran, which sets this failure apart from the bad lines
    // above.
    EXPECT_TRUE(r.out.contains(QStringLiteral("NIFTY-Serve [FGAL.DAT]")));
}

} // namespace
