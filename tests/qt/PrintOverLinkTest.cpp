// SPDX-License-Identifier: GPL-3.0-or-later
// Printing to a PDF file whose name is a symbolic link that leads nowhere: the name is the
// user's, so OK asks first; No keeps the dialog, Yes puts the PDF file in the link's place.
#include "catalogue/Opening.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Clicks the button with this text in the next message box, noting its text.
void answerNextBox(const QString& button, QStringList* texts) {
    // The function returns at once and the timer does the work later, from the event loop of the
    // box. It therefore has to be called before the click that opens the box, since that click
    // does not come back until the box is answered.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Held by shared pointer because the lambda captures by copy; a plain int would be read-only
    // inside it.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before the click, so no further tick can answer a later box. The timer is
            // deleted later, not at once, because this code runs inside its own signal.
            timer->stop();
            timer->deleteLater();
            *texts << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    b->click();
        } else if (++*tries > 500) {
            // After 500 ticks of 10 ms without a message box, about five seconds, the polling ends
            // and texts stays as it was. Ticks that find the print dialog on top count too.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

struct PrintOverLinkFixture : test::MainWindowFixture {
    void SetUp() override {
        p.settings.setDefaults(QStringLiteral("/k/"), 9);
        showWindow(true);
        OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
        ASSERT_EQ(p.CurrentForm, 1);
    }
};

TEST_F(PrintOverLinkFixture, ADanglingLinkIsAskedAboutAndYesReplacesTheLinkWithThePdf) {
    const QString link = dir.file(QStringLiteral("out.pdf"));
    const QString target = dir.file(QStringLiteral("gone/target.pdf"));
    // The folder exists but the file does not: the link leads nowhere, yet writing through it
    // could succeed. That makes the later checks on target meaningful.
    QDir().mkpath(dir.file(QStringLiteral("gone")));
    ASSERT_TRUE(QFile::link(target, link));
    QPrinter& printer = platform.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(link);

    QStringList asked;
    bool stayedOpen = false;
    bool linkKeptByNo = false;
    test::onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QPushButton* ok = box->button(QDialogButtonBox::Ok);
        ASSERT_NE(ok, nullptr);
        answerNextBox(QStringLiteral("いいえ(&N)"), &asked);
        ok->click();
        QApplication::processEvents();
        stayedOpen = dialog->isVisible();
        // isSymLink looks at the link itself, while exists(target) shows whether anything was
        // written through it.
        linkKeptByNo = QFileInfo(link).isSymLink() && !QFileInfo::exists(target);
        answerNextBox(QStringLiteral("はい(&Y)"), &asked);
        ok->click();
    });
    window->runCommand("mnuPrint");

    // One box for each click on OK. Asserted first because asked[0] is read next.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(link + QStringLiteral("\nこのファイルはすでに存在します。")))
        << asked[0].toStdString();
    EXPECT_TRUE(stayedOpen) << "No keeps the print dialog";
    EXPECT_TRUE(linkKeptByNo) << "No keeps the link and makes nothing where it points";
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(test::pdfPages(test::pdfText(link)).empty()) << "the PDF is in the link's place";
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is made where the link pointed";
}

} // namespace
} // namespace kestrin
