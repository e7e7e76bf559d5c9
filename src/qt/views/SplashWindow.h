// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace kestrin {

struct Program;

// The splash window frmStart: the program's title picture, without border, on top of the
// other windows, centred over the main window by the dialog rule. It steps aside while a
// message box or dialog of the start-up is open, so that no question is hidden under it.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(Program& p, QWidget* parent = nullptr);

    // Places the window with DialogLeft/DialogTop and shows it.
    void showCentred();

    // The title picture from the install data folder's pictures/.
    static QPixmap titlePicture();
    // "Version " and the build's version, written on the picture.
    static QString versionText();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void watchModal();

    Program& p_;
    QPixmap picture_;
    QTimer* watch_;
    bool steppedAside_ = false;
};

} // namespace kestrin
