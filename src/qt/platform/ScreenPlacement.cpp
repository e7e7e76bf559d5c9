// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/ScreenPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestrin {

namespace {

// Places top-level windows by their outer rectangle, frame included. The frame margins are found
// first, then the outer size, then the screen that holds the centre of that rectangle, and last
// each axis is moved into the usable area by itself. The same margins and screen lookup limit a
// size before a window takes it. Nothing is cached, so a call works with the screens and windows
// of that moment.
QMargins frameOf(const QWidget* w) {
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

// The position on one axis: the wanted one, moved back onto [low, high) as far as the
// length allows.
int onAxis(int wanted, int length, int low, int high) {
    // The lower bound is applied last, so it wins when the window is longer than the area: a
    // length of 900 in [0, 768) gives at most -132 from the inner min, then 0.
    return std::max(low, std::min(wanted, high - length));
}

} // namespace

QMargins windowFrame(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (window->isVisible())
        return frameOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && !frameOf(other).isNull())
            return frameOf(other);
    return {};
}

QRect usableScreenArea(QPoint at) {
    QScreen* s = QGuiApplication::screenAt(at);
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void placeOnScreen(QWidget* window, QPoint wanted) {
    const QMargins m = windowFrame(window);
    const QSize outer = window->size().grownBy(m);
    const QRect area = usableScreenArea(QRect(wanted, outer).center());
    // left() + width() is the exclusive end onAxis needs; QRect::right() is one less.
    window->move(onAxis(wanted.x(), outer.width(), area.left(), area.left() + area.width()),
                 onAxis(wanted.y(), outer.height(), area.top(), area.top() + area.height()));
}

void keepOnScreen(QWidget* window) {
    placeOnScreen(window, window->pos());
}

QSize boundedToScreen(const QWidget* window, QSize size) {
    const QMargins m = windowFrame(window);
    const QRect area = usableScreenArea(QRect(window->pos(), size.grownBy(m)).center());
    return size.boundedTo(area.size().shrunkBy(m));
}

} // namespace kestrin
