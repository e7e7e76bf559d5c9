// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kestrin::test {

// Plays the user in the next modal window: once QApplication::activeModalWidget() shows up
// (looked for every 10 ms, at most 5 seconds), hands it to act. Whatever act did (also when a
// failed ASSERT made it return early), a dialog that is still open afterwards is rejected, so
// that a failing check ends the test instead of leaving it waiting in the dialog's event loop.
inline void onNextModal(std::function<void(QWidget*)> act) {
    auto tries = std::make_shared<int>(0);
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            QPointer<QWidget> open(w);
            act(w);
            if (open && open->isVisible() && qobject_cast<QDialog*>(open.data()))
                QMetaObject::invokeMethod(open.data(), "reject");
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace kestrin::test
