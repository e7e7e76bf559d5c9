// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/AboutDialog.h"
#include "qt/views/SplashWindow.h"

#include "program/Licence.h"
#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTimer>

#include "ModalHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Checks that the single version string set by the build appears wherever the program states its
// version. The first test works in this process: it compares the splash with its bare picture and
// reads the version box's labels while the box is open. The second starts the two built programs,
// which must already exist in the binary directory, and compares their whole output.
const QString kVersion = QStringLiteral(KESTRIN_VERSION);

// How many pixels of a strip across the lower middle of the splash differ from the picture.
int pixelsDrawnOverThePicture(const QImage& shown, const QImage& picture) {
    // Both images are read at the same coordinates, so they must be equal in size. For 400 by 300
    // pixels the strip is x 100 to 239 and y 246 to 293.
    int differ = 0;
    for (int y = shown.height() * 82 / 100; y < shown.height() * 98 / 100; ++y)
        for (int x = shown.width() * 25 / 100; x < shown.width() * 60 / 100; ++x)
            if (shown.pixel(x, y) != picture.pixel(x, y))
                ++differ;
    return differ;
}

TEST(Version, SplashAndVersionBoxShowTheOneVersionOfTheBuild) {
    ASSERT_FALSE(kVersion.isEmpty());
    test::FakePlatform fake;
    Program p{fake};
    SplashWindow splash(p);
    EXPECT_EQ(SplashWindow::versionText(), QStringLiteral("Version ") + kVersion);
    const QImage picture =
        SplashWindow::titlePicture().toImage().convertToFormat(QImage::Format_RGB32);
    // Scaled to the picture's size and brought to the same pixel format, so that pixels at equal
    // coordinates can be compared directly.
    const QImage shown =
        splash.grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(picture.size());
    // The picture carries no version of its own; the window writes the build's on it.
    EXPECT_GT(pixelsDrawnOverThePicture(shown, picture), 40);

    QString version;
    QString licence;
    QWidget main;
    // Registered before the box is shown, because showAboutBox() comes back only once the box is
    // closed, which accept() does here. The texts are copied out while the labels exist.
    test::onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QDialog*>(w);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("version"));
        ASSERT_NE(label, nullptr);
        version = label->text();
        // A missing licence label leaves the string empty, so the box is still closed and the
        // check after it fails.
        if (auto* l = box->findChild<QLabel*>(QStringLiteral("licence")))
            licence = l->text();
        box->accept();
    });
    showAboutBox(p, &main);
    EXPECT_EQ(version, QStringLiteral("バージョン ") + kVersion);
    EXPECT_TRUE(licence.contains(QStringLiteral("GPL-3.0-or-later"))) << licence.toStdString();
}

TEST(Version, BothProgramsPrintIt) {
    const struct {
        QString program;
        QString name;
    } programs[] = {
        {QStringLiteral(KESTRIN_BINARY_DIR "/kestrin"), QStringLiteral("kestrin")},
        {QStringLiteral(KESTRIN_BINARY_DIR "/kestrin-cli"), QStringLiteral("kestrin-cli")}};
    for (const auto& prog : programs) {
        QProcess proc;
        proc.start(prog.program, {QStringLiteral("--version")});
        // False on a timeout of 30 seconds and also when the program cannot be started.
        ASSERT_TRUE(proc.waitForFinished(30000)) << prog.program.toStdString();
        EXPECT_EQ(proc.exitCode(), 0);
        // Compared as a whole, so any extra line of output fails too.
        EXPECT_EQ(QString::fromUtf8(proc.readAllStandardOutput()),
                  prog.name + u' ' + kVersion + u'\n' + QString::fromUtf8(kLicenceNotice));
        EXPECT_EQ(proc.readAllStandardError(), QByteArray());
    }
}

} // namespace
} // namespace kestrin
