// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/ModalPointer.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kestrin {

// Puts an arrow over an override cursor already set when a modal window shows, and takes it off
// when that window hides or is destroyed. showingArrow_ holds the windows whose arrow is still up,
// which keeps pushes and pops paired.
void ModalPointer::install() {
    static QPointer<ModalPointer> watcher; // gone with the application it watched
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watcher)
        return;
    watcher = new ModalPointer(app);
    app->installEventFilter(watcher);
}

bool ModalPointer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show: {
        const auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && w->isModal() && QApplication::overrideCursor() &&
            !showingArrow_.contains(watched)) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            showingArrow_.insert(watched);
            // A window deleted while shown takes its pointer with it.
            connect(watched, &QObject::destroyed, this, [this, watched] {
                // Show, hide and show again leaves two of these connections; remove succeeds just
                // once per entry, so the cursor stack is not popped twice.
                if (showingArrow_.remove(watched))
                    QApplication::restoreOverrideCursor();
            });
        }
        break;
    }
    case QEvent::Hide:
        if (showingArrow_.remove(watched))
            QApplication::restoreOverrideCursor();
        break;
    default:
        break;
    }
    // False lets the event go on to its window.
    return false;
}

} // namespace kestrin
