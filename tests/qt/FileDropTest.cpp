// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/CatalogueView.h"
#include "qt/views/MainWindow.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Sends drag and drop events straight to the widgets. Taking a drop and opening its files are
// separate steps, so the tests check the drop's acceptance at once and then let the event loop run
// before they count windows.
struct FileDropTest : test::MainWindowFixture {
    void SetUp() override { showWindow(true); }

    static QString sample(const char* name) {
        return QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/") + QString::fromLatin1(name);
    }
    int windowsShown() {
        // Windows waiting for deleteLater are deleted first, so that closed ones are not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(window->mdiArea()->subWindowList().size());
    }
    // Drags the addresses onto the widget and drops them: whether the drag was welcome and
    // the drop taken.
    static std::pair<bool, bool> drop(QWidget* onto, const QList<QUrl>& urls) {
        // The events keep only a pointer to this data, so it must outlive both of them; sendEvent
        // returns after delivery, which makes a local enough.
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(onto->width() / 2.0, onto->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drop is sent even when the drag was refused, so the two answers are found
        // independently.
        QApplication::sendEvent(onto, &dropped);
        return {enter.isAccepted(), dropped.isAccepted()};
    }
    // The files open right after the drop.
    bool windowsShownSoon(int n) {
        // Runs the event loop while waiting, which the opening needs, and gives up after five
        // seconds.
        return QTest::qWaitFor([&] { return windowsShown() == n; }, 5000);
    }
};

TEST_F(FileDropTest, FilesDroppedOntoTheMainWindowAndACatalogueWindowOpen) {
    // The order of the addresses matters: the files are expected in forms 1 and 2 in that order.
    const auto [welcome, taken] =
        drop(window.get(), {QUrl::fromLocalFile(sample("nifty_fgal3.dat")),
                            QUrl::fromLocalFile(sample("yuinet_f12.dat"))});
    EXPECT_TRUE(welcome);
    EXPECT_TRUE(taken);
    ASSERT_TRUE(windowsShownSoon(2)) << windowsShown();
    EXPECT_EQ(p.forms[1].path, sample("nifty_fgal3.dat"));
    EXPECT_EQ(p.forms[2].path, sample("yuinet_f12.dat"));
    EXPECT_FALSE(p.settings.recent[0].isEmpty());

    // The list is in order of creation by default, so the first entry is the window opened first.
    auto* view = qobject_cast<CatalogueView*>(window->mdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(drop(view, {QUrl::fromLocalFile(sample("pcvan_gamesig5.dat"))}),
              std::make_pair(true, true));
    EXPECT_TRUE(windowsShownSoon(3)) << windowsShown();
    EXPECT_EQ(p.forms[3].path, sample("pcvan_gamesig5.dat"));
}

TEST_F(FileDropTest, AFolderOrAnAddressElsewhereSaysItCannotBeOpened) {
    QString text;
    // Set up before the drop, because a modal box would otherwise hold the test with nobody to
    // close it.
    test::onNextModal([&text](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->text();
            box->accept();
        }
    });
    drop(window.get(), {QUrl::fromLocalFile(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples")),
                        QUrl(QStringLiteral("https://example.org/a.dat"))});
    // The result is not needed: if no box comes, text stays empty and the checks below fail. Both
    // refusals are expected in the one text.
    QTest::qWaitFor([&text] { return !text.isEmpty(); }, 5000);
    EXPECT_TRUE(text.contains(QStringLiteral("フォルダーは開けません。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("「https://example.org/a.dat」")))
        << text.toStdString();
    EXPECT_EQ(windowsShown(), 0);
}

TEST_F(FileDropTest, ADropWhileAModalWindowIsOpenIsRefused) {
    QDialog modal(window.get());
    modal.setModal(true);
    modal.show();
    // Confirms that the dialog really counts as modal; without that the refusal below would prove
    // nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    EXPECT_EQ(drop(window.get(), {QUrl::fromLocalFile(sample("nifty_fgal3.dat"))}),
              std::make_pair(false, false));
    modal.close();
    // A refused drop leaves nothing to run after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(windowsShown(), 0);
}

// A modal window that opens between the drop and the opening holds the files back until it
// closes.
TEST_F(FileDropTest, ADropHeldBackByAModalWindowOpenedSinceOpensWhenItCloses) {
    // The drop is taken here, but no event loop has run yet, so the dialog below opens before the
    // files can.
    EXPECT_EQ(drop(window.get(), {QUrl::fromLocalFile(sample("nifty_fgal3.dat"))}),
              std::make_pair(true, true));
    QDialog modal(window.get());
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    QCoreApplication::processEvents(); // the opening's turn comes
    // The opening has had its turn and must have left the file waiting, not opened it behind the
    // dialog.
    EXPECT_EQ(windowsShown(), 0);
    modal.close();
    // The file was not lost: closing the dialog is enough, without a second drop.
    EXPECT_TRUE(windowsShownSoon(1)) << windowsShown();
    EXPECT_EQ(p.forms[1].path, sample("nifty_fgal3.dat"));
}

} // namespace
} // namespace kestrin
