// SPDX-License-Identifier: GPL-3.0-or-later
// What a user does first, on whatever platform the test runs (offscreen with the other widget
// tests, and under a headless Wayland compositor through tests/wayland/under-weston.sh): the
// program starts with its splash, opens a file, opens a dialog at its place and cancels it,
// prints to a PDF file and quits.
#include "catalogue/Opening.h"
#include "program/Program.h"
#include "qt/views/SplashWindow.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct RoundTrip : test::MainWindowFixture {};

TEST_F(RoundTrip, StartOpenADialogPrintAndQuit) {
    p.settings.setDefaults(QStringLiteral("/k/"), 9);
    // Stored places the compositor may not grant: the program goes on all the same.
    p.mainWindow.left = 3000;
    p.mainWindow.top = 1500;
    showWindow(true);
    {
        SplashWindow splash(p);
        splash.showCentred();
        QApplication::processEvents();
        EXPECT_TRUE(splash.isVisible());
    }
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
    ASSERT_EQ(p.CurrentForm, 1);

    bool dialogShown = false;
    test::onNextModal([&](QWidget* w) {
        dialogShown = qobject_cast<QDialog*>(w) != nullptr && w->isVisible();
        qobject_cast<QDialog*>(w)->reject();
    });
    window->runCommand("mnuSearchID");
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const QString out = dir.file(QStringLiteral("round.pdf"));
    platform.printer().setOutputFormat(QPrinter::PdfFormat);
    platform.printer().setOutputFileName(out);
    test::onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    window->runCommand("mnuPrint");
    const std::vector<QStringList> pages = test::pdfPages(test::pdfText(out));
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0][0], QStringLiteral("ネット名：NIFTY-Serve ファイル名：NIFTY_FGAL3.DAT"));

    EXPECT_TRUE(window->close()) << "nothing was changed: the program ends without a question";
    EXPECT_FALSE(p.forms[1].inUse());
}

} // namespace
} // namespace kestrin
