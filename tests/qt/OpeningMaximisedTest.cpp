// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "qt/WindowHelpers.h"
#include "text/Cp932.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>

namespace kestrin {
namespace {

// Records every child window that is maximised at some time.
class MaximisedWatch : public QObject {
public:
    std::set<QObject*> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->isMaximized())
                windows.insert(sub);
        return false;
    }
};

struct OpeningMaximisedTest : test::MainWindowFixture {
    void SetUp() override {
        showWindow(true, QSize(900, 700));
        p.settings.options.ChildWindow = false; // catalogue windows open maximised
        for (int k = 1; k <= 4; ++k) {
            QByteArray b;
            cp932::encodeAppend(QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGAL/%1\r\n"
                                               "   2  二番目\r\n   1  一番目\r\n")
                                    .arg(k),
                                b);
            dir.write(
                (k == 1 ? QStringLiteral("one/f%1.dat") : QStringLiteral("many/f%1.dat")).arg(k),
                b);
        }
        qApp->installEventFilter(&watch);
    }
    void TearDown() override {
        qApp->removeEventFilter(&watch);
        test::MainWindowFixture::TearDown();
    }
    // What the windows end as: the order they were made in, their stacking, the active one,
    // each one's state and place, where the active one goes when restored, the Window menu.
    QStringList state() {
        QApplication::processEvents();
        QMdiArea* area = window->mdiArea();
        QStringList s;
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
            s << w->windowTitle() +
                     (w->isMaximized() ? QStringLiteral(" maximised ")
                                       : QStringLiteral(" normal ")) +
                     QStringLiteral("%1,%2 %3x%4")
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height());
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder))
            s << QStringLiteral("stacked ") + w->windowTitle();
        QMenu* menu = window->topMenu(TopMenu::Window);
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                s << QStringLiteral("menu ") + a->text() +
                         (a->isChecked() ? QStringLiteral(" *") : QString());
        QMdiSubWindow* active = area->activeSubWindow();
        s << QStringLiteral("active ") + (active ? active->windowTitle() : QString());
        if (active) {
            active->showNormal();
            s << QStringLiteral("restored %1,%2").arg(active->x()).arg(active->y());
        }
        return s;
    }
    void closeAll() {
        CloseAllCommand(p);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    MaximisedWatch watch;
};

// Files opened by one request end exactly as the same files opened one request each, where
// each new window takes the maximised state from the one before; but only the last of them is
// ever maximised.
TEST_F(OpeningMaximisedTest, ManyFilesOfOneRequestEndAsOneByOneWithOnlyTheLastMaximised) {
    // A window maximised before the request is restored like any other.
    OpenFiles(p, dir.file(QStringLiteral("one/f1.dat")));
    watch.windows.clear();
    OpenFiles(p, dir.file(QStringLiteral("many/*.dat")));
    EXPECT_EQ(watch.windows.size(), 1u);
    const QStringList together = state();
    closeAll();

    OpenFiles(p, dir.file(QStringLiteral("one/f1.dat")));
    watch.windows.clear();
    for (int k = 2; k <= 4; ++k)
        OpenFiles(p, dir.file(QStringLiteral("many/f%1.dat").arg(k)));
    EXPECT_EQ(watch.windows.size(), 3u);
    EXPECT_EQ(state(), together);
}

} // namespace
} // namespace kestrin
