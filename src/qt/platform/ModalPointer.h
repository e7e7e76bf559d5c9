// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>

namespace kestrin {

// While a modal window of the program is open (a dialog, a message box, a file dialog) the
// user needs the normal pointer, also in the middle of a long operation that shows the
// hourglass; the hourglass comes back when the window closes. One watcher on the
// application sees every modal window come and go.
class ModalPointer : public QObject {
public:
    // Starts watching (once per application; later calls do nothing).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    QSet<QObject*> showingArrow_; // modal windows that put up the normal pointer
};

} // namespace kestrin
