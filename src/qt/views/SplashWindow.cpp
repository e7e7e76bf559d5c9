// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/SplashWindow.h"

#include "platform/Files.h"
#include "program/Dialogs.h"
#include "program/Program.h"
#include "qt/platform/ScreenPlacement.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

namespace kestrin {

// Shows the start-up picture and keeps it from covering a modal window. The constructor loads the
// picture, fixes the window's size and prepares a timer that starts only in showCentred, once the
// window is placed, shown and painted. From then on watchModal polls every 100 ms, hiding the
// window while a modal widget is active and bringing it back afterwards.
SplashWindow::SplashWindow(Program& p, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), p_(p),
      picture_(titlePicture()), watch_(new QTimer(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Kestrin"));
    setFixedSize(picture_.isNull() ? QSize(480, 300) : picture_.deviceIndependentSize().toSize());
    watch_->setInterval(100);
    connect(watch_, &QTimer::timeout, this, &SplashWindow::watchModal);
}

QString SplashWindow::versionText() {
    return QStringLiteral("Version ") + QStringLiteral(KESTRIN_VERSION);
}

QPixmap SplashWindow::titlePicture() {
    return QPixmap(files::installDataFolder() + QStringLiteral("pictures/title.png"));
}

void SplashWindow::showCentred() {
    // The placement works in twips, 15 to a pixel: a width of 480 pixels goes in as 7200, and a
    // result of 3000 becomes pixel 200.
    const int left = DialogLeft(p_, width() * 15);
    const int top = DialogTop(p_, height() * 15);
    placeOnScreen(this, QPoint(left / 15, top / 15));
    show();
    raise();
    // Reopening starts right after this and keeps the event loop busy: draw the picture now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    watch_->start();
}

// steppedAside_ records that this method did the hiding, so a splash hidden elsewhere is not
// brought back when a dialog closes.
void SplashWindow::watchModal() {
    const bool modal = QApplication::activeModalWidget() != nullptr;
    if (modal && isVisible()) {
        steppedAside_ = true;
        hide();
    } else if (!modal && steppedAside_) {
        steppedAside_ = false;
        show();
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (!picture_.isNull()) {
        g.drawPixmap(rect(), picture_);
        // In the picture's lower middle, where its sky is plain.
        QFont f(QStringLiteral("IPAGothic"));
        // Scaled from a 300 pixel high layout: a height of 600 gives 26 pixels, while 150 would
        // give 6 and is held at 8.
        f.setPixelSize(qMax(8, height() * 13 / 300));
        g.setFont(f);
        g.setPen(QColor(60, 60, 70));
        g.drawText(
            QRect(width() * 150 / 480, height() * 262 / 300, width() / 2, height() * 24 / 300),
            Qt::AlignLeft | Qt::AlignVCenter, versionText());
        return;
    }
    // Without the picture file the window still names the program.
    g.fillRect(rect(), QColor(30, 90, 180));
    g.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(20);
    f.setBold(true);
    g.setFont(f);
    g.drawText(rect(), Qt::AlignCenter, QStringLiteral("Kestrin\n") + versionText());
}

} // namespace kestrin
