// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/AboutDialog.h"

#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "ModalHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(AboutBox, NamesTheProgramAndStandsWhereEveryDialogStands) {
    test::FakePlatform fake;
    Program p{fake};
    p.mainWindow.left = 1500;
    p.mainWindow.top = 1500;
    p.mainWindow.innerWidth = 15000;
    p.mainWindow.innerHeight = 9000;
    QWidget main;
    main.setGeometry(100, 100, 1000, 600);

    QString name, version;
    QRect at;
    int waitsWhileOpen = -1;
    test::onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QDialog*>(w);
        ASSERT_NE(box, nullptr);
        at = QRect(box->pos(), box->size()); // the frame's corner, the box's own size
        auto* nameLabel = box->findChild<QLabel*>(QStringLiteral("name"));
        auto* versionLabel = box->findChild<QLabel*>(QStringLiteral("version"));
        ASSERT_NE(nameLabel, nullptr);
        ASSERT_NE(versionLabel, nullptr);
        name = nameLabel->text();
        version = versionLabel->text();
        waitsWhileOpen = fake.waitDepth;
        box->accept();
    });
    showAboutBox(p, &main);

    EXPECT_EQ(name, QStringLiteral("Kestrin"));
    EXPECT_TRUE(version.startsWith(QStringLiteral("バージョン "))) << version.toStdString();
    // DialogLeft/DialogTop of its own size: centred over the main window, 800 twips lower.
    EXPECT_EQ(at.x(), (1500 + 7500 - at.width() * 15 / 2) / 15);
    EXPECT_EQ(at.y(), (1500 + 800 + 4500 - at.height() * 15 / 2) / 15);
    // The hourglass shows while it is built and is gone once the box is up.
    EXPECT_GE(fake.waitCalls, 1);
    EXPECT_EQ(waitsWhileOpen, 0);
}

} // namespace
} // namespace kestrin
