// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/SplashWindow.h"

#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "ModalHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Shows the splash window and checks its flags and its place over the main window, and that it
// hides while a message box is open and returns afterwards.
TEST(SplashWindow, ShowsTheTitlePictureCentredOverTheMainWindow) {
    test::FakePlatform fake;
    Program p{fake};
    p.mainWindow.left = 1500;
    p.mainWindow.top = 1500;
    // A main window that lets the splash stand wholly on the test's screen.
    p.mainWindow.innerWidth = 9000;
    p.mainWindow.innerHeight = 6000;
    ASSERT_FALSE(SplashWindow::titlePicture().isNull());
    SplashWindow splash(p);
    splash.showCentred();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("Kestrin"));
    // DialogLeft/DialogTop of its own size, in twips.
    EXPECT_EQ(splash.x(), (1500 + 4500 - splash.width() * 15 / 2) / 15);
    // The vertical place starts 800 twips below the main window's top: half the inner height,
    // 3000, is added, half the splash's height taken off, and the result divided by 15 for pixels.
    EXPECT_EQ(splash.y(), (1500 + 800 + 3000 - splash.height() * 15 / 2) / 15);
}

TEST(SplashWindow, StepsAsideWhileAMessageBoxIsOpen) {
    test::FakePlatform fake;
    Program p{fake};
    SplashWindow splash(p);
    splash.showCentred();
    bool hiddenDuringBox = false;
    // Set before exec, which blocks until the handler clicks a button. The handler waits for the
    // splash to go, since the hiding may come some event loop turns after the box opens.
    test::onNextModal([&](QWidget* w) {
        hiddenDuringBox = QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000);
        qobject_cast<QMessageBox*>(w)->buttons().front()->click();
    });
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kestrin"),
                    QStringLiteral("開きますか？"), QMessageBox::Ok);
    box.exec();
    EXPECT_TRUE(hiddenDuringBox);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isVisible(); }, 5000))
        << "back once the box is closed";
}

} // namespace
} // namespace kestrin
