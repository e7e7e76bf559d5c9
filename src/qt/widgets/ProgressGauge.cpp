// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ProgressGauge.h"

#include <QPainter>

#include <algorithm>

namespace kestrin {

namespace {
// Paints a progress box by drawing its text twice in the same place, the second time clipped to
// the filled part, so the colour changes exactly at the fill's edge, even within a character.
const QColor kGaugeBlue(0, 0, 255);
}

ProgressGauge::ProgressGauge(Source source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressGauge::paintOn(QPainter& g) const {
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // Covers the whole widget, as WA_OpaquePaintEvent requires: Qt no longer clears the background
    // first.
    g.fillRect(rect(), Qt::white);
    g.setPen(palette().color(QPalette::Dark));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
    const int percent = std::clamp(source_.percent(), 0, 100);
    // An inner width of 200 at 37 percent fills 74 pixels; 0 percent still fills one.
    const int fill = std::max(1, int(qint64(inner.width()) * percent / 100));
    QRect filled = inner;
    filled.setWidth(fill);
    g.fillRect(filled, kGaugeBlue);
    const QString text = source_.text();
    g.setFont(font());
    g.setPen(kGaugeBlue);
    g.drawText(inner, Qt::AlignCenter, text);
    g.setClipRect(filled, Qt::IntersectClip);
    g.setPen(Qt::white);
    g.drawText(inner, Qt::AlignCenter, source_.textOnBlue ? source_.textOnBlue() : text);
}

void ProgressGauge::paintEvent(QPaintEvent*) {
    QPainter g(this);
    paintOn(g);
}

} // namespace kestrin
