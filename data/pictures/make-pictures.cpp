// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the program's pictures: its icon in the theme's sizes (kestrin-NN.png) and the title
// picture of the splash window (title.png, which carries no version: the window writes it).
// Build and run (from this folder):
//   g++ -std=c++20 -fPIC make-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o
//   /tmp/make-pictures QT_QPA_PLATFORM=offscreen /tmp/make-pictures .
// Everything is drawn here with QPainter: a kestrel over a catalogue page. The title's
// lettering uses the IPA Gothic face (Debian fonts-ipafont-gothic).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kBird(204, 122, 51);
const QColor kBirdInk(70, 32, 10);

// The bird with its wings spread, on a 100 x 100 grid, its head at the top.
QPainterPath bird() {
    QPainterPath p;
    p.moveTo(50, 12);
    p.cubicTo(53, 12, 54, 16, 53, 20);
    p.lineTo(70, 22);
    p.lineTo(96, 30);
    p.lineTo(99, 40);
    p.lineTo(80, 37);
    p.lineTo(58, 35);
    p.lineTo(57, 60);
    p.lineTo(61, 74);
    p.lineTo(50, 76);
    p.lineTo(39, 74);
    p.lineTo(43, 60);
    p.lineTo(42, 35);
    p.lineTo(20, 37);
    p.lineTo(1, 40);
    p.lineTo(4, 30);
    p.lineTo(30, 22);
    p.lineTo(47, 20);
    p.cubicTo(46, 16, 47, 12, 50, 12);
    p.closeSubpath();
    return p;
}

// A catalogue page: grey lines of entries, one marked red (new) and one blue (existing).
void page(QPainter& g, const QRectF& r, qreal pen) {
    g.setPen(QPen(QColor(40, 40, 40), pen));
    g.setBrush(Qt::white);
    g.drawRect(r);
    const QColor lines[] = {QColor(100, 100, 100), QColor(210, 30, 30), QColor(100, 100, 100),
                            QColor(20, 40, 210), QColor(100, 100, 100)};
    const qreal step = r.height() / 6;
    for (int i = 0; i < 5; ++i) {
        g.setPen(QPen(lines[i], step * 0.42, Qt::SolidLine, Qt::FlatCap));
        const qreal y = r.top() + step * (i + 1);
        g.drawLine(QPointF(r.left() + r.width() * 0.12, y),
                   QPointF(r.right() - r.width() * 0.1, y));
    }
}

QImage icon(int size) {
    QImage im(size, size, QImage::Format_ARGB32);
    im.fill(Qt::transparent);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(size / 256.0, size / 256.0);
    QLinearGradient blue(0, 0, 0, 256);
    blue.setColorAt(0, QColor(40, 110, 210));
    blue.setColorAt(1, QColor(15, 45, 130));
    g.setPen(QPen(QColor(10, 25, 70), 5));
    g.setBrush(blue);
    g.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
    g.save();
    g.translate(22, 18);
    g.scale(1.8, 2.2);
    g.setPen(QPen(kBirdInk, 1.6));
    g.setBrush(kBird);
    g.drawPath(bird());
    g.restore();
    page(g, QRectF(142, 130, 84, 98), 3);
    return im;
}

QImage title() {
    QImage im(480, 300, QImage::Format_RGB32);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(35, 80, 160));
    sky.setColorAt(0.55, QColor(120, 170, 225));
    sky.setColorAt(1, QColor(240, 225, 190));
    g.fillRect(im.rect(), sky);
    QRadialGradient sun(QPointF(400, 230), 110);
    sun.setColorAt(0, QColor(255, 245, 200, 230));
    sun.setColorAt(1, QColor(255, 245, 200, 0));
    g.fillRect(im.rect(), sun);
    g.setPen(QPen(QColor(20, 40, 90), 2));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(1, 1, 478, 298));

    QFont name(QStringLiteral("IPAGothic"));
    name.setPixelSize(44);
    name.setBold(true);
    name.setItalic(true);
    g.setFont(name);
    g.setPen(QColor(20, 30, 60));
    g.drawText(QPointF(29, 75), QStringLiteral("Kestrin"));
    g.setPen(Qt::white);
    g.drawText(QPointF(27, 73), QStringLiteral("Kestrin"));
    QFont line(QStringLiteral("IPAGothic"));
    line.setPixelSize(14);
    g.setFont(line);
    g.drawText(QPointF(28, 137), QStringLiteral("パソコン通信ライブラリ管理・検索"));

    page(g, QRectF(36, 170, 70, 88), 1.5);
    page(g, QRectF(60, 186, 70, 88), 1.5);
    g.save();
    g.translate(255, 40);
    g.scale(2.1, 2.1);
    g.setPen(QPen(kBirdInk, 1.3));
    g.setBrush(kBird);
    g.drawPath(bird());
    g.restore();
    return im;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= icon(size).save(out.filePath(QStringLiteral("kestrin-%1.png").arg(size)));
    ok &= title().save(out.filePath(QStringLiteral("title.png")));
    if (!ok)
        std::fputs("make-pictures: cannot write the pictures\n", stderr);
    return ok ? 0 : 1;
}
