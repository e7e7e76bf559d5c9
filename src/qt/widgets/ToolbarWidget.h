// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/Toolbar.h"

#include <QIcon>
#include <QWidget>

#include <array>

class QLabel;

namespace kestrin {

struct Program;

// The toolbar Picture1: the buttons of the layout, their tip and hints. The rules of
// pressing, hovering and releasing live in Toolbar; this view feeds it the mouse and draws
// the frames, faces and the tip where it says.
class ToolbarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarWidget(Program& p, QWidget* parent = nullptr);

    // Places the buttons from the layout (LayOutToolbar).
    void layOut();
    // Shows each button enabled or greyed as the menu state says.
    void refreshEnabled();
    // Redraws the tip from the program's status.
    void refreshTip();

    // The button whose frame holds the point (pixels), or -1.
    int buttonAt(QPoint pos) const;
    // The frame of a button in pixels (empty while the button is not in the layout).
    QRect frameRect(int button) const;
    const Toolbar& logic() const { return logic_; }

Q_SIGNALS:
    // A button was released inside its frame: run its command (button number 0..38).
    void commandRequested(int button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPoint inFrameTwips(int button, QPoint pos) const;
    void loadFaces();

    Program& p_;
    Toolbar logic_;
    QLabel* tip_;
    int captured_ = -1; // the button the mouse went down on, while a mouse button is held
    std::array<QIcon, kToolbarButtons> faces_;
    std::array<QIcon, kToolbarButtons> greyFaces_;
};

} // namespace kestrin
