// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The commands run one after another against the same window, so each page check also shows that
// the previous page was replaced. A context number without a page, such as 9999, must come back as
// a failure.
TEST(HelpWindow, OpensAContextPageAndTheOtherCommands) {
    ASSERT_TRUE(showHelpWindow(HelpCommand::Context, 104, QString()).ok());
    HelpWindow* w = HelpWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), QStringLiteral("context-104.html"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("データ追加＆更新")));

    EXPECT_TRUE(showHelpWindow(HelpCommand::HelpOnHelp, 0, QString()).ok());
    EXPECT_EQ(HelpWindow::instance(), w); // one window for the program
    EXPECT_EQ(w->currentPage(), QStringLiteral("helponhelp.html"));

    EXPECT_TRUE(showHelpWindow(HelpCommand::Contents, 0, QString()).ok());
    EXPECT_EQ(w->currentPage(), QStringLiteral("index.html"));
    EXPECT_GT(w->contentsList()->count(), 16);

    EXPECT_FALSE(showHelpWindow(HelpCommand::Context, 9999, QString()).ok());
}

TEST(HelpWindow, KeywordSearchSelectsAsYouType) {
    ASSERT_TRUE(showHelpWindow(HelpCommand::Keyword, 0, QString()).ok());
    HelpWindow* w = HelpWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->searchBox()->text().isEmpty());
    // setText fires the same change signal as typing does. The text lacks the last character of
    // マーク変更, so the entry has to be found by its beginning.
    w->searchBox()->setText(QStringLiteral("マーク変"));
    ASSERT_NE(w->keywordList()->currentItem(), nullptr);
    EXPECT_EQ(w->keywordList()->currentItem()->text(), QStringLiteral("マーク変更"));
    // No key is pressed here, so the signal is emitted by hand to open the selected keyword's
    // page.
    Q_EMIT w->searchBox()->returnPressed();
    EXPECT_EQ(w->currentPage(), QStringLiteral("context-106.html"));
    w->close();
}

// A dialog's help button opens the window as a window of that dialog, or the modal dialog
// would keep it from taking any input.
TEST(HelpWindow, OpenedFromAModalDialogBelongsToIt) {
    QDialog dialog;
    QWidget* owner = nullptr;
    // The starting text is not empty, so the check after exec fails if the timer's function never
    // ran.
    QString error = QStringLiteral("not run");
    // The zero timer fires once exec runs its event loop, that is, while the dialog is modal.
    // Called before exec, showHelpWindow would find no modal dialog to belong to.
    QTimer::singleShot(0, &dialog, [&] {
        error = showHelpWindow(HelpCommand::Context, 106, QString()).error();
        if (HelpWindow::instance())
            owner = HelpWindow::instance()->parentWidget();
        // This ends exec; without it the test would never return.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(owner, &dialog);
    if (HelpWindow::instance())
        HelpWindow::instance()->close();
}

// Every context number a dialog names has its page, and no page links nowhere.
TEST(HelpPages, EveryContextHasAPageAndEveryLinkResolves) {
    // File names are appended directly, so helpFolder() has to end with a separator.
    const QString dir = helpFolder();
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103, 104, 105, 106, 107, 108})
        EXPECT_TRUE(QFileInfo(dir + contextPage(c)).isFile()) << c;
    // The capture stops at a # so that a link to a place within a page is checked as the page
    // alone. A link that is only a fragment does not match at all. Every other target must be a
    // file in the help folder, so a web address would fail.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.html")})) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The loop has no step of its own because next() moves the iterator on.
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFileInfo(dir + target).isFile())
                << name.toStdString() << " -> " << target.toStdString();
        }
    }
    for (const QString index : {QStringLiteral("keywords.txt"), QStringLiteral("contents.txt")}) {
        QFile f(dir + index);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Each entry is a text, one tab and a page name. The file is read without newline
            // translation, so a carriage return would stay on the page name and the file would not
            // be found.
            const QStringList parts = line.split(u'\t');
            ASSERT_EQ(parts.size(), 2) << line.toStdString();
            EXPECT_TRUE(QFileInfo(dir + parts[1]).isFile()) << line.toStdString();
        }
    }
}

// The help window opens over its owner and wholly on the screen, also when the owner stands
// near the screen's corner.
TEST(HelpWindow, OpensOnTheScreen) {
    // A window left by an earlier test already has its place. Deleting it makes showHelpWindow
    // create and place a new one.
    if (HelpWindow* old = HelpWindow::instance())
        delete old;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 200);
    // The owner is 300 by 200 but starts about 150 and 100 pixels from the corner, so half its
    // width and height lie off the screen. A window merely placed relative to it could run over
    // the edge.
    owner.move(screen.right() - 150, screen.bottom() - 100);
    owner.show();
    ASSERT_TRUE(showHelpWindow(HelpCommand::Contents, 0, QString(), &owner).ok());
    HelpWindow* w = HelpWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    // The window goes before its owner, which is destroyed at the end of the test.
    delete w;
}

} // namespace
} // namespace kestrin
