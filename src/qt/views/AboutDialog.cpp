// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/AboutDialog.h"

#include "platform/Platform.h"
#include "program/Dialogs.h"
#include "program/Licence.h"
#include "program/Program.h"
#include "qt/platform/ScreenPlacement.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace kestrin {

// The program's picture: a kestrel hovering over a stack of catalogue pages.
QPixmap aboutPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 64 x 64 grid, pen widths included. The floating-point
    // division keeps sizes that are no multiple of 64 exact: 80 pixels give a scale of 1.25.
    g.scale(size / 64.0, size / 64.0);

    // Sky
    QRadialGradient sky(QPointF(32, 26), 34);
    sky.setColorAt(0, QColor(210, 235, 255));
    sky.setColorAt(1, QColor(90, 150, 220));
    g.setPen(QPen(QColor(30, 70, 140), 1.2));
    g.setBrush(sky);
    g.drawEllipse(QPointF(32, 32), 30, 30);

    // Catalogue pages
    g.setPen(QPen(QColor(60, 60, 60), 0.8));
    // Drawn from back to front, since each page covers part of the one before: i = 2 starts at
    // (23, 35), and i = 0, the white page, at (18, 40). The three coloured lines that follow lie
    // on that front page.
    for (int i = 2; i >= 0; --i) {
        g.setBrush(i == 0 ? QColor(255, 255, 255) : QColor(235, 235, 235));
        g.drawRect(QRectF(18 + i * 2.5, 40 - i * 2.5, 26, 14));
    }
    g.setPen(QPen(QColor(0, 0, 255), 1.0));
    g.drawLine(QPointF(21, 44), QPointF(40, 44));
    g.setPen(QPen(QColor(255, 0, 0), 1.0));
    g.drawLine(QPointF(21, 47), QPointF(38, 47));
    g.setPen(QPen(QColor(90, 90, 90), 1.0));
    g.drawLine(QPointF(21, 50), QPointF(36, 50));

    // The bird: swept wings, fanned tail, hooked head, all in rufous brown
    const QColor body(176, 96, 40), dark(110, 55, 20);
    // One outline: from the neck at (32, 24) to the left tip at (5, 15), back to the body at y =
    // 28, then the same mirrored to the right tip at (59, 15). A point moved on one side needs its
    // partner at 64 - x moved too.
    QPainterPath wings;
    wings.moveTo(32, 24);
    wings.cubicTo(24, 16, 14, 13, 5, 15);
    wings.cubicTo(14, 18, 20, 22, 24, 28);
    wings.lineTo(32, 28);
    wings.lineTo(40, 28);
    wings.cubicTo(44, 22, 50, 18, 59, 15);
    wings.cubicTo(50, 13, 40, 16, 32, 24);
    g.setPen(QPen(dark, 1.0));
    g.setBrush(body);
    g.drawPath(wings);
    QPainterPath tail;
    tail.moveTo(29.5, 29);
    tail.lineTo(27, 38);
    tail.quadTo(32, 40, 37, 38);
    tail.lineTo(34.5, 29);
    tail.closeSubpath();
    g.setBrush(body.lighter(115));
    g.drawPath(tail);
    // The body comes after wings and tail so that it covers the places where they join.
    g.setBrush(body);
    g.drawEllipse(QRectF(28.5, 20, 7, 11));
    g.setBrush(QColor(120, 130, 150));
    g.drawEllipse(QPointF(32, 19.5), 3.2, 3.2);
    // No outline from here on: a pen 1.0 wide would swamp eyes with a radius of 0.7.
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    g.drawEllipse(QPointF(31, 19), 0.7, 0.7);
    g.drawEllipse(QPointF(33, 19), 0.7, 0.7);
    g.setBrush(QColor(250, 200, 60));
    QPainterPath beak;
    beak.moveTo(31.2, 21);
    beak.lineTo(32.8, 21);
    beak.lineTo(32, 23);
    beak.closeSubpath();
    g.drawPath(beak);
    // Spots on the wings
    g.setBrush(dark);
    for (QPointF spot : {QPointF(18, 18), QPointF(23, 21), QPointF(46, 18), QPointF(41, 21)})
        g.drawEllipse(spot, 0.9, 0.9);
    return pm;
}

void showAboutBox(Program& p, QWidget* parent) {
    // Held in an optional so that it can be destroyed just before box.exec(), which returns only
    // when the dialog closes. A plain local would live as long as the dialog is open.
    std::optional<WaitCursor> building(std::in_place, p.platform);
    // The box stands on the stack and owns the widgets created below, and the layouts once they
    // are added to its own, so none of them is deleted by hand.
    QDialog box(parent);
    box.setObjectName(QStringLiteral("frmAbout"));
    box.setWindowTitle(QStringLiteral("バージョン情報"));
    box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    box.setModal(true);

    auto* picture = new QLabel(&box);
    picture->setObjectName(QStringLiteral("picture"));
    const qreal dpr = box.devicePixelRatioF();
    // Painted in device pixels and then marked with the ratio, so the picture takes 64 logical
    // pixels and stays sharp: a ratio of 1.5 gives a pixmap of 96 x 96.
    QPixmap pm = aboutPicture(int(64 * dpr));
    pm.setDevicePixelRatio(dpr);
    picture->setPixmap(pm);
    picture->setAlignment(Qt::AlignTop);

    QFont nameFont = box.font();
    nameFont.setPointSize(p.settings.toolbarFontSize + 5);
    nameFont.setBold(true);
    auto* name = new QLabel(QStringLiteral("Kestrin"), &box);
    name->setObjectName(QStringLiteral("name"));
    name->setFont(nameFont);
    auto* version =
        new QLabel(QStringLiteral("バージョン ") + QStringLiteral(KESTRIN_VERSION), &box);
    version->setObjectName(QStringLiteral("version"));
    auto* about = new QLabel(QStringLiteral("パソコン通信のファイルライブラリの一覧を\n"
                                            "整理し、検索し、ダウンロードの印を付けます。"),
                             &box);
    auto* licence = new QLabel(QString::fromUtf8(kCopyrightLine) +
                                   QStringLiteral("\nGPL-3.0-or-later: GNU 一般公衆利用許諾書\n"
                                                  "バージョン 3 以降の条件で配布します。"),
                               &box);
    licence->setObjectName(QStringLiteral("licence"));

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addSpacing(8);
    text->addWidget(about);
    text->addSpacing(8);
    text->addWidget(licence);
    // The stretch takes up spare height below the text, which keeps the name level with the
    // picture aligned to the top.
    text->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Comes after the layout is filled, because the size hint counts only what has been added, and
    // before the placement, which needs the final size. That size is passed on in twips at 15 to
    // the pixel: a width of 300 goes in as 4500, and the resulting position is divided by 15
    // again.
    box.setFixedSize(box.sizeHint());
    // Like every dialog of the program: over the middle of the main window, 800 twips lower.
    placeOnScreen(
        &box, QPoint(DialogLeft(p, box.width() * 15) / 15, DialogTop(p, box.height() * 15) / 15));
    building.reset();
    box.exec();
}

} // namespace kestrin
