// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrin {

// Every window the program places stays on the screen: its frame, title bar included, lies
// inside the usable area (panels left out) of the screen it is placed on, as far as its size
// allows; a window larger than that area keeps its top left corner on it. A window's
// position is that of its frame, as QWidget::move takes it.

// The frame the desktop puts around a window: its own once it is shown, else that of
// another shown window of the program (the desktop frames them alike), else none; none for a
// window without a frame.
QMargins windowFrame(const QWidget* window);

// The usable area of the screen that holds the point (the primary screen when none does).
QRect usableScreenArea(QPoint at);

// Moves a top-level window to the wanted position, kept on the screen.
void placeOnScreen(QWidget* window, QPoint wanted);
// Moves a top-level window, where it is, onto the screen.
void keepOnScreen(QWidget* window);

// The size, made no larger than the usable area of the screen at the window's position
// allows for the window with its frame.
QSize boundedToScreen(const QWidget* window, QSize size);

} // namespace kestrin
