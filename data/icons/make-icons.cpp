// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the toolbar button faces and their greyed faces into PNG files.
// Build and run (from this folder):
//   g++ -std=c++20 -fPIC make-icons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make-icons
//   QT_QPA_PLATFORM=offscreen /tmp/make-icons .
// Each face is drawn on a 20 x 20 grid (300 twips) and written at 20 px (face-NN.png) and
// 40 px (face-NN@2x.png); the greyed faces (grey-NN*.png) are made from the faces.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Paints 39 faces in a 20 x 20 coordinate system and saves each one, with a greyed copy, at two
// pixel sizes. main asks face for an image; face scales the painter and calls drawFace, which
// either paints a numbered page or runs the matching entry of kFaces. Those entries put together
// the small shape helpers, and greyed works from the finished pixels instead of drawing again.
// Later shapes cover earlier ones, so the order of calls matters, and some helpers leave their
// last pen and brush on the painter, so code that follows them must set its own.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(240, 190, 50);
const QColor kFolderDark(180, 130, 20);
const QColor kBlue(40, 90, 200);
const QColor kRed(210, 30, 30);
const QColor kGreen(30, 150, 50);
const QColor kGlass(170, 210, 255);
const QColor kMetal(150, 150, 160);

// The width is in grid units, because the painter's scale applies to it too: 1.0 comes out as 1
// pixel in the 20 px image and 2 pixels in the 40 px one. The brush is left as it was.
void pen(QPainter& g, QColor c, qreal w = 1.0) {
    g.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The outline skips the top right corner by 3 units and two short lines draw the fold there. The
// pen is left grey with lines and dark without them, and the brush white.
void page(QPainter& g, qreal x, qreal y, qreal w, qreal h, bool lines = true) {
    QPainterPath p;
    p.moveTo(x, y);
    p.lineTo(x + w - 3, y);
    p.lineTo(x + w, y + 3);
    p.lineTo(x + w, y + h);
    p.lineTo(x, y + h);
    p.closeSubpath();
    pen(g, kInk);
    g.setBrush(kPaper);
    g.drawPath(p);
    g.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
    g.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
    if (lines) {
        pen(g, QColor(120, 120, 120), 0.8);
        // The text lines start 5 units down, clear of the fold, and stop more than 1.5 units above
        // the lower edge. With y = 1.5 and h = 15 they fall at 6.5, 9, 11.5 and 14.
        for (qreal ly = y + 5; ly < y + h - 1.5; ly += 2.5)
            g.drawLine(QPointF(x + 2, ly), QPointF(x + w - 2, ly));
    }
}

// Sits at a fixed place on the grid. The open form paints a lighter flap over the back; both share
// the lower edge from 1.5 to 16.5, and the flap's top leans right as far as 19.
void folder(QPainter& g, bool open) {
    pen(g, kFolderDark);
    g.setBrush(kFolder);
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.lineTo(7, 4.5);
    back.lineTo(8.5, 6.5);
    back.lineTo(16.5, 6.5);
    back.lineTo(16.5, 16.5);
    back.lineTo(1.5, 16.5);
    back.closeSubpath();
    g.drawPath(back);
    if (open) {
        g.setBrush(QColor(255, 220, 100));
        QPainterPath front;
        front.moveTo(1.5, 16.5);
        front.lineTo(4.5, 9.5);
        front.lineTo(19.0, 9.5);
        front.lineTo(16.5, 16.5);
        front.closeSubpath();
        g.drawPath(front);
    }
}

// r is the reach from the centre along each axis, and the round caps add half the pen width. At a
// centre of 14 with r = 3.3 the strokes end at 17.3 and the ink near 18.4, still inside the grid.
void cross(QPainter& g, qreal cx, qreal cy, qreal r) {
    pen(g, kRed, 2.2);
    g.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
    g.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
}

// The shape is laid out on its own 16-unit grid and scaled to side s, outline included: s = 14
// gives a factor of 0.875. The save and restore pair also gives the caller back its pen and brush.
void floppy(QPainter& g, qreal x, qreal y, qreal s) {
    g.save();
    g.translate(x, y);
    g.scale(s / 16.0, s / 16.0);
    pen(g, QColor(20, 40, 100));
    g.setBrush(kBlue);
    QPainterPath body;
    body.moveTo(0.5, 0.5);
    body.lineTo(13.5, 0.5);
    body.lineTo(15.5, 2.5);
    body.lineTo(15.5, 15.5);
    body.lineTo(0.5, 15.5);
    body.closeSubpath();
    g.drawPath(body);
    g.setBrush(kPaper);
    g.drawRect(QRectF(3, 0.5, 9, 5.5));
    g.setBrush(QColor(200, 200, 210));
    g.drawRect(QRectF(3, 9, 10, 6.5));
    g.setBrush(kBlue);
    g.drawRect(QRectF(9, 1.5, 2, 3.5));
    g.restore();
}

// Painted from back to front: the upper sheet, then the body that meets it at 7.5, then the lower
// sheet over the body's front. It ends with no pen and a green brush, so a caller that draws on
// must set both.
void printer(QPainter& g) {
    pen(g, kInk);
    g.setBrush(kPaper);
    g.drawRect(QRectF(5.5, 1.5, 9, 6));
    g.setBrush(QColor(190, 190, 200));
    g.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
    g.setBrush(kPaper);
    g.drawRect(QRectF(5.5, 12.5, 9, 6));
    pen(g, QColor(120, 120, 120), 0.8);
    g.drawLine(QPointF(7, 15), QPointF(13, 15));
    g.drawLine(QPointF(7, 17), QPointF(12, 17));
    g.setPen(Qt::NoPen);
    g.setBrush(kGreen);
    g.drawEllipse(QPointF(15.5, 9.8), 0.9, 0.9);
}

void magnifier(QPainter& g, qreal cx = 7.5, qreal cy = 7.5, qreal r = 5.2) {
    pen(g, kInk, 1.3);
    // The alpha of 200 lets whatever lies underneath show faintly through the glass, which is why
    // the search faces draw the magnifier last.
    g.setBrush(QColor(kGlass.red(), kGlass.green(), kGlass.blue(), 200));
    g.drawEllipse(QPointF(cx, cy), r, r);
    pen(g, QColor(120, 70, 20), 3.0);
    // 0.72 is just above the cosine of 45 degrees, so the point (cx + d, cy + d) lies on the rim
    // at the lower right. The extra 0.6 starts the handle outside it: with r = 5.2, d is 3.744 and
    // the handle runs from 11.844 to 16.744 on both axes.
    const qreal d = r * 0.72;
    g.drawLine(QPointF(cx + d + 0.6, cy + d + 0.6), QPointF(cx + d + 5.5, cy + d + 5.5));
}

// Centres t in r; both r and size are in grid units. The painter's state is saved and restored, so
// the enlarged scale and the font do not reach the caller.
void text(QPainter& g, const QRectF& r, const QString& t, QColor c, qreal size,
          bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(1); // set below through the scale
    f.setBold(bold);
    g.save();
    g.setPen(c);
    // Pixel sizes are whole numbers, so the text is laid out on a grid ten times finer: a size of
    // 6.5 becomes 65 instead of being cut to 6. The rectangle is multiplied by the same k, which
    // keeps its place on the face.
    const qreal k = 10.0;
    g.scale(1 / k, 1 / k);
    f.setPixelSize(int(size * k));
    g.setFont(f);
    g.drawText(QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k), Qt::AlignCenter,
               t);
    g.restore();
}

// The title bar takes the top 3 units, so h has to be larger for any white to show. The smallest
// use, 5 by 4, keeps one unit of it.
void window(QPainter& g, qreal x, qreal y, qreal w, qreal h) {
    pen(g, QColor(30, 50, 110));
    g.setBrush(kPaper);
    g.drawRect(QRectF(x, y, w, h));
    g.setBrush(kBlue);
    g.drawRect(QRectF(x, y, w, 3));
}

// from and to must differ, since the head takes its direction from the line between them.
void arrow(QPainter& g, QPointF from, QPointF to, QColor c, qreal w = 2.0) {
    pen(g, c, w);
    g.drawLine(from, to);
    // The line starts at the tip and points back along the shaft. Changing the length or angle of
    // a copy keeps its start, so a and b end at the two barbs. For an arrow from (9.5, 10) to
    // (18.5, 10) the angle is 180, the barbs lie at 215 and 145 degrees, and both end about 2.6
    // units behind the tip and 1.8 to either side.
    QLineF l(to, from);
    QLineF a = l;
    a.setLength(3.2);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(3.2);
    b.setAngle(l.angle() - 35);
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(a.p2());
    head.lineTo(b.p2());
    head.closeSubpath();
    g.setBrush(c);
    // A thin outline for the head, whatever the shaft's width, so that a wide pen does not swell
    // the small triangle.
    pen(g, c, 1);
    g.drawPath(head);
}

void plus(QPainter& g, qreal cx, qreal cy) {
    g.setPen(Qt::NoPen);
    g.setBrush(kPaper);
    // The white disc is 0.6 wider than the green one and leaves a rim that sets the badge off from
    // the drawing beneath. The badge therefore has to come after that drawing.
    g.drawEllipse(QPointF(cx, cy), 4.3, 4.3);
    g.setBrush(kGreen);
    g.drawEllipse(QPointF(cx, cy), 3.7, 3.7);
    pen(g, kPaper, 1.6);
    g.drawLine(QPointF(cx - 2, cy), QPointF(cx + 2, cy));
    g.drawLine(QPointF(cx, cy - 2), QPointF(cx, cy + 2));
}

void gear(QPainter& g, qreal cx, qreal cy, qreal r) {
    g.save();
    // With the origin at the gear's centre, each rotation turns the next tooth about that centre.
    g.translate(cx, cy);
    g.setPen(Qt::NoPen);
    g.setBrush(kMetal.darker(130));
    // Eight turns of 45 degrees make a full circle, so the axes are back where they began after
    // the loop. A tooth reaches from 1.15 r in to 0.55 r, and the body of radius 0.8 r painted
    // next hides its inner end.
    for (int i = 0; i < 8; ++i) {
        g.drawRect(QRectF(-r * 0.22, -r * 1.15, r * 0.44, r * 0.6));
        g.rotate(45);
    }
    pen(g, kInk, 0.8);
    g.setBrush(kMetal);
    g.drawEllipse(QPointF(0, 0), r * 0.8, r * 0.8);
    // The hole is painted white, not cut out, so nothing behind the gear shows through it.
    g.setBrush(kPaper);
    g.drawEllipse(QPointF(0, 0), r * 0.32, r * 0.32);
    g.restore();
}

using Draw = std::function<void(QPainter&)>;

// The position in this table is the number in the file name, so moving an entry renames its
// pictures. The length must agree with the loop in main. The null entries cannot be called, as an
// empty std::function throws; drawFace handles those numbers before it gets here.
const Draw kFaces[39] = {
    // 0 open
    [](QPainter& g) {
        folder(g, true);
        arrow(g, QPointF(12, 7), QPointF(15.5, 2.5), kGreen, 1.6);
    },
    // 1 close
    [](QPainter& g) {
        page(g, 2.5, 1.5, 11, 15);
        cross(g, 14, 14, 3.3);
    },
    // 2 close all
    [](QPainter& g) {
        // The rear page goes first, 3 units to the right and 3 up, so that the front page covers
        // all but its top and right edges.
        page(g, 5.5, 0.5, 10, 13);
        page(g, 2.5, 3.5, 10, 13);
        cross(g, 14.5, 14.5, 3.3);
    },
    // 3 save
    [](QPainter& g) { floppy(g, 2, 2, 16); },
    // 4 save as
    [](QPainter& g) {
        floppy(g, 1, 1, 14);
        g.save();
        // The pencil is drawn upright about the origin, then moved to (13, 13) and turned 45
        // degrees clockwise. Its tip at (0, 4.5) lands near (9.8, 16.2), pointing down and left.
        g.translate(13, 13);
        g.rotate(45);
        pen(g, kInk, 0.8);
        g.setBrush(QColor(250, 200, 60));
        g.drawRect(QRectF(-1.6, -7, 3.2, 9));
        g.setBrush(QColor(240, 120, 120));
        g.drawRect(QRectF(-1.6, -8.5, 3.2, 1.5));
        QPainterPath tip;
        tip.moveTo(-1.6, 2);
        tip.lineTo(1.6, 2);
        tip.lineTo(0, 4.5);
        tip.closeSubpath();
        g.setBrush(kPaper);
        g.drawPath(tip);
        g.restore();
    },
    // 5 save all
    [](QPainter& g) {
        floppy(g, 6, 0.5, 13);
        floppy(g, 1, 6, 13);
    },
    // 6 print
    [](QPainter& g) { printer(g); },
    // 7 printer setup
    [](QPainter& g) {
        printer(g);
        gear(g, 15, 15, 4.2);
    },
    // 8 print font
    [](QPainter& g) {
        printer(g);
        g.setPen(Qt::NoPen);
        // A plain white patch over the printer's lower right, so that the red letter stands out.
        g.setBrush(kPaper);
        g.drawRoundedRect(QRectF(9.5, 8.5, 10, 11), 1.5, 1.5);
        text(g, QRectF(9.5, 8, 10, 12), QStringLiteral("A"), kRed, 11);
    },
    // 9..13 recent files: a page with its number
    nullptr, nullptr, nullptr, nullptr, nullptr,
    // 14 exit: an open door and an arrow leaving it
    [](QPainter& g) {
        pen(g, kInk);
        g.setBrush(QColor(120, 80, 40));
        g.drawRect(QRectF(2.5, 1.5, 9, 17));
        g.setBrush(QColor(230, 200, 150));
        // The door leaf shares the frame's left edge, and its free edge at 7.5 sits lower at both
        // ends, which makes it look swung open towards the viewer.
        QPainterPath door;
        door.moveTo(2.5, 1.5);
        door.lineTo(7.5, 3.5);
        door.lineTo(7.5, 19.5);
        door.lineTo(2.5, 18.5);
        door.closeSubpath();
        g.drawPath(door);
        arrow(g, QPointF(9.5, 10), QPointF(18.5, 10), kRed, 2.2);
    },
    // 15 copy
    [](QPainter& g) {
        page(g, 1.5, 1.5, 10, 12);
        page(g, 7.5, 6.5, 10, 12);
    },
    // 16 ID search
    [](QPainter& g) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 240, 200));
        pen(g, kInk, 0.8);
        g.drawRoundedRect(QRectF(8.5, 0.5, 11, 8), 1.2, 1.2);
        text(g, QRectF(8.5, 0.3, 11, 8.5), QStringLiteral("ID"), kRed, 6.8);
        magnifier(g, 7, 11, 4.6);
    },
    // 17 date search
    [](QPainter& g) {
        pen(g, kInk, 0.8);
        g.setBrush(kPaper);
        g.drawRect(QRectF(8.5, 0.5, 11, 10));
        g.setBrush(kRed);
        g.drawRect(QRectF(8.5, 0.5, 11, 3));
        text(g, QRectF(8.5, 3.2, 11, 7.5), QStringLiteral("31"), kInk, 6.5);
        magnifier(g, 7, 11, 4.6);
    },
    // 18 size search: a ruler
    [](QPainter& g) {
        pen(g, kInk, 0.8);
        g.setBrush(QColor(250, 220, 120));
        g.drawRect(QRectF(5.5, 0.5, 14, 5));
        for (qreal x = 7.5; x < 19; x += 2)
            g.drawLine(QPointF(x, 0.5), QPointF(x, x - int(x) < 0.6 ? 3.5 : 2.5));
        magnifier(g, 7, 11, 4.6);
    },
    // 19 download-count search: a down arrow
    [](QPainter& g) {
        arrow(g, QPointF(15, 0.5), QPointF(15, 9), kGreen, 2.6);
        pen(g, kInk, 1.0);
        g.drawLine(QPointF(11, 10.5), QPointF(19, 10.5));
        magnifier(g, 7, 11, 4.6);
    },
    // 20 data-name search: lines of text
    [](QPainter& g) {
        pen(g, kInk, 1.0);
        g.setBrush(kPaper);
        g.drawRect(QRectF(8.5, 0.5, 11, 9));
        pen(g, kBlue, 1.0);
        for (qreal y = 2.5; y < 9; y += 2)
            g.drawLine(QPointF(10, y), QPointF(18, y));
        magnifier(g, 7, 11, 4.6);
    },
    // 21 file-name search: a page
    [](QPainter& g) {
        page(g, 10.5, 0.5, 8, 10, false);
        text(g, QRectF(10.5, 2, 8, 8.5), QStringLiteral("F"), kBlue, 6.5);
        magnifier(g, 7, 11, 4.6);
    },
    // 22 toolbar: a row of buttons
    [](QPainter& g) {
        window(g, 0.5, 2.5, 19, 15);
        pen(g, kInk, 0.7);
        const QColor c[3] = {kFolder, kBlue, kRed};
        // A step of 5.5 with squares of 4.3 leaves gaps of 1.2: they start at 2, 7.5 and 13, and
        // the last ends at 17.3, inside the window's edge at 19.5.
        for (int i = 0; i < 3; ++i) {
            g.setBrush(c[i]);
            g.drawRect(QRectF(2 + i * 5.5, 7, 4.3, 4.3));
        }
    },
    // 23 sound: a speaker and its waves
    [](QPainter& g) {
        pen(g, kInk, 0.9);
        g.setBrush(kMetal);
        QPainterPath sp;
        sp.moveTo(1.5, 7);
        sp.lineTo(5, 7);
        sp.lineTo(10, 2.5);
        sp.lineTo(10, 17.5);
        sp.lineTo(5, 13);
        sp.lineTo(1.5, 13);
        sp.closeSubpath();
        g.drawPath(sp);
        g.setBrush(Qt::NoBrush);
        pen(g, kBlue, 1.4);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 draws only the right-hand side of each ellipse, facing
        // away from the speaker.
        g.drawArc(QRectF(8, 6, 6, 8), -60 * 16, 120 * 16);
        g.drawArc(QRectF(7, 3, 10, 14), -60 * 16, 120 * 16);
        g.drawArc(QRectF(6, 0.5, 13, 19), -60 * 16, 120 * 16);
    },
    // 24 font
    [](QPainter& g) {
        text(g, QRectF(-1, -1, 14, 19), QStringLiteral("A"), kBlue, 15);
        text(g, QRectF(10, 6, 10, 13), QStringLiteral("a"), kRed, 10);
    },
    // 25 other settings: a gear
    [](QPainter& g) { gear(g, 10, 10, 7.5); },
    // 26 add nets: a globe and a plus
    [](QPainter& g) {
        pen(g, QColor(20, 60, 120), 1.0);
        g.setBrush(QColor(120, 180, 240));
        g.drawEllipse(QPointF(8.5, 8.5), 7.5, 7.5);
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(5, 1, 7, 15));
        g.drawLine(QPointF(1, 8.5), QPointF(16, 8.5));
        g.drawLine(QPointF(8.5, 1), QPointF(8.5, 16));
        plus(g, 15, 15);
    },
    // 27 library information: a book and an "i"
    [](QPainter& g) {
        pen(g, kInk, 0.9);
        g.setBrush(QColor(160, 40, 40));
        g.drawRect(QRectF(2.5, 1.5, 12, 17));
        g.setBrush(kPaper);
        g.drawRect(QRectF(4.5, 3.5, 8, 5));
        g.setPen(Qt::NoPen);
        g.setBrush(kBlue);
        g.drawEllipse(QPointF(15, 14.5), 4.5, 4.5);
        // The rectangle's centre, (15, 14.5), is the centre of the blue disc, so the letter sits
        // in its middle.
        text(g, QRectF(10.5, 10, 9, 9), QStringLiteral("i"), kPaper, 7.5);
    },
    // 28 add and update from logs: a log page and a plus
    [](QPainter& g) {
        page(g, 1.5, 0.5, 12, 16);
        plus(g, 15, 15);
    },
    // 29 download list: an arrow into a tray
    [](QPainter& g) {
        page(g, 9.5, 0.5, 9, 11);
        arrow(g, QPointF(6, 1), QPointF(6, 12), kGreen, 2.6);
        pen(g, kInk, 1.2);
        g.setBrush(QColor(200, 200, 210));
        // The path is left open so that no stroke closes the tray's top. The arrow's tip at 12
        // stops one unit above the rim.
        QPainterPath tray;
        tray.moveTo(1, 13);
        tray.lineTo(1, 18.5);
        tray.lineTo(19, 18.5);
        tray.lineTo(19, 13);
        g.drawPath(tray);
    },
    // 30 change marks: a red and a blue mark
    [](QPainter& g) {
        text(g, QRectF(-1, -1, 12, 14), QStringLiteral("*"), kRed, 16);
        text(g, QRectF(8, 6, 12, 14), QStringLiteral("*"), kBlue, 16);
        arrow(g, QPointF(4, 16), QPointF(10, 16), kInk, 1.3);
    },
    // 31 convert the 999 listings
    [](QPainter& g) {
        page(g, 2.5, 0.5, 15, 19, false);
        text(g, QRectF(2.5, 3, 15, 14), QStringLiteral("999"), kRed, 6.5);
    },
    // 32 convert PACK13000: a parcel
    [](QPainter& g) {
        pen(g, QColor(110, 70, 20), 1.0);
        g.setBrush(QColor(210, 160, 90));
        // The top, front and side meet at (13, 6) and use three different browns to give depth.
        // Moving that corner means changing all three shapes.
        QPainterPath top;
        top.moveTo(1.5, 6);
        top.lineTo(7, 2);
        top.lineTo(18.5, 2);
        top.lineTo(13, 6);
        top.closeSubpath();
        g.drawPath(top);
        g.setBrush(QColor(190, 135, 70));
        g.drawRect(QRectF(1.5, 6, 11.5, 12.5));
        g.setBrush(QColor(160, 110, 50));
        QPainterPath side;
        side.moveTo(13, 6);
        side.lineTo(18.5, 2);
        side.lineTo(18.5, 14.5);
        side.lineTo(13, 18.5);
        side.closeSubpath();
        g.drawPath(side);
        pen(g, QColor(250, 240, 200), 1.4);
        g.drawLine(QPointF(7.2, 6), QPointF(7.2, 18.5));
    },
    // 33 cascade
    [](QPainter& g) {
        // Drawn from back to front, each window 3 units right and 4 down from the last, so the
        // 3-unit title bars of the rear ones stay in view.
        window(g, 0.5, 0.5, 12, 10);
        window(g, 3.5, 4.5, 12, 10);
        window(g, 6.5, 8.5, 12, 10);
    },
    // 34 one above another
    [](QPainter& g) {
        window(g, 1.5, 0.5, 17, 9);
        window(g, 1.5, 10.5, 17, 9);
    },
    // 35 side by side
    [](QPainter& g) {
        window(g, 0.5, 1.5, 9, 17);
        window(g, 10.5, 1.5, 9, 17);
    },
    // 36 arrange icons
    [](QPainter& g) {
        pen(g, QColor(120, 120, 120), 0.8);
        g.setBrush(QColor(230, 230, 230));
        g.drawRect(QRectF(0.5, 0.5, 19, 19));
        for (int i = 0; i < 3; ++i)
            window(g, 1.5 + i * 6, 14.5, 5, 4);
        arrow(g, QPointF(10, 2), QPointF(10, 11.5), kGreen, 1.8);
    },
    // 37 minimise all
    [](QPainter& g) {
        window(g, 2.5, 0.5, 15, 11);
        arrow(g, QPointF(10, 4.5), QPointF(10, 14.5), kGreen, 2.2);
        pen(g, kInk, 1.0);
        g.setBrush(kBlue);
        g.drawRect(QRectF(1.5, 16.5, 17, 3));
    },
    // 38 help
    [](QPainter& g) {
        pen(g, QColor(20, 50, 130), 1.0);
        g.setBrush(kBlue);
        g.drawEllipse(QPointF(10, 10), 8.8, 8.8);
        text(g, QRectF(1, 1, 18, 18), QStringLiteral("?"), kPaper, 14);
    },
};

// k must be from 0 to 38, as it indexes kFaces directly. Numbers 9 to 13 share one drawing, and k
// - 8 gives them the digits 1 to 5.
void drawFace(QPainter& g, int k) {
    if (k >= 9 && k <= 13) {
        page(g, 2.5, 0.5, 14, 19, false);
        pen(g, QColor(150, 150, 150), 0.8);
        text(g, QRectF(2.5, 2.5, 14, 16), QString::number(k - 8), kBlue, 13);
        return;
    }
    kFaces[k](g);
}

QImage face(int k, int px) {
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
    // What no shape covers stays transparent, and greyed skips it.
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 20-unit grid to the image: 40 px gives a factor of 2. The larger face is drawn anew
    // at its own size, not enlarged from the small one, so its edges stay sharp.
    g.scale(px / 20.0, px / 20.0);
    drawFace(g, k);
    return img;
}

// The greyed face, the way disabled buttons have long looked: the dark strokes of the
// face in grey over a white relief one pixel below right; light fills drop out so the
// button's own colour shows through.
QImage greyed(const QImage& src) {
    // The width serves for both sides, so src must be square, as the images from face are.
    const int n = src.width();
    // The grey strokes and the white relief carry the same alpha but are kept in separate images,
    // because the relief is drawn at an offset later.
    QImage shape(n, n, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    QImage relief(n, n, QImage::Format_ARGB32);
    relief.fill(Qt::transparent);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // pixel() gives the colour with the premultiplied alpha taken out again, so a
            // half-covered edge pixel is judged by its real colour and its coverage is applied
            // separately below.
            const QColor c = QColor::fromRgba(src.pixel(x, y));
            if (c.alpha() == 0)
                continue;
            // The fade has no jump at either end: a brightness of 150 gives 65 * 255 / 65 = 255,
            // and 215 gives 0. The folder yellow (240, 190, 50) has a brightness of 185, so its
            // strength is 30 * 255 / 65 = 117.
            const int lum = qGray(c.rgb());
            // Dark strokes stay fully; mid tones fade; light fills vanish.
            const int strength = lum < 150 ? 255 : lum < 215 ? (215 - lum) * 255 / 65 : 0;
            // Combines coverage with strength, which keeps the smoothed edges: a folder pixel with
            // alpha 128 gets 128 * 117 / 255 = 58.
            const int a = c.alpha() * strength / 255;
            if (a == 0)
                continue;
            shape.setPixelColor(x, y, QColor(128, 128, 128, a));
            relief.setPixelColor(x, y, QColor(255, 255, 255, a));
        }
    QImage out(n, n, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter g(&out);
    // One grid unit in pixels, 1 at 20 px and 2 at 40 px, so both sizes get the same look. The
    // lower bound keeps an offset for images under 20 px.
    const int d = std::max(1, n / 20);
    // The relief must go first. The grey then covers it where they overlap, and white remains
    // along the lower right of the strokes; what the offset pushes past the edge is lost.
    g.drawImage(d, d, relief);
    g.drawImage(0, 0, shape);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts can be used, and text() uses one, so this comes
    // before any drawing.
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    for (int k = 0; k < 39; ++k) {
        // Pads the number to two digits, so 7 becomes "07" and the files sort in table order.
        const QString n = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        for (int scale : {1, 2}) {
            const QString suffix = scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
            // One rendered face serves for both files, so the greyed picture matches its face
            // pixel for pixel. save() picks the PNG format from the file name's ending.
            QImage f = face(k, 20 * scale);
            f.save(dir + QStringLiteral("/face-") + n + suffix);
            greyed(f).save(dir + QStringLiteral("/grey-") + n + suffix);
        }
    }
    return 0;
}
