// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog proposes a PDF file named after the catalogue on every platform, not the
// bare folder the toolkit proposes outside X11 (which printing then refuses as a folder).
#include "catalogue/Opening.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct PrintProposal : test::MainWindowFixture {};

TEST_F(PrintProposal, IsAFileNamedAfterTheCatalogueWhateverThePlatform) {
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the toolkit itself proposes the name under X11";
    p.settings.setDefaults(QStringLiteral("/k/"), 9);
    showWindow(true);
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
    ASSERT_EQ(p.CurrentForm, 1);

    QString proposed;
    test::onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            proposed = file->text();
        dialog->reject();
    });
    window->runCommand("mnuPrint");

    const QString home = QDir::homePath();
    const QString current = QDir::currentPath();
    const QString folder = current == home || current.startsWith(home + u'/') ? current : home;
    EXPECT_EQ(proposed, folder + QStringLiteral("/NIFTY_FGAL3.pdf"));
}

} // namespace
} // namespace kestrin
