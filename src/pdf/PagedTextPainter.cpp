// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/PagedTextPainter.h"

#include "pdf/FontSupport.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <algorithm>

namespace kestrin {

void PagedTextPainter::setFont(const FontSetting& font) {
    font_ = fontOf(font);
    footFont_ = font_;
    footFont_.setUnderline(false);
    footFont_.setStrikeOut(false);
    colour_ = colourOf(font.color, Qt::black);
}

bool PagedTextPainter::begin(QPagedPaintDevice* device) {
    device_ = device;
    if (!painter_.begin(device))
        return false;
    // Metrics at the device's own resolution: the lines stand where the device draws them.
    QFontMetricsF m(font_, device);
    lineHeight_ = m.lineSpacing();
    ascent_ = m.ascent();
    // The foot is the page number's line with a blank line above it.
    const QFontMetricsF foot(footFont_, device);
    footTop_ = std::max(0.0, device_->height() - foot.lineSpacing() - lineHeight_);
    pageNumber_ = 1;
    setUpPage();
    return true;
}

void PagedTextPainter::setUpPage() {
    painter_.setFont(font_);
    painter_.setPen(colour_);
    painter_.setClipRect(QRectF(0, 0, device_->width(), device_->height()));
    y_ = 0;
    linesOnPage_ = 0;
}

bool PagedTextPainter::newPage() {
    if (!device_->newPage())
        return false;
    ++pageNumber_;
    setUpPage();
    return true;
}

bool PagedTextPainter::newDocument() {
    if (!newPage())
        return false;
    pageNumber_ = 1;
    return true;
}

void PagedTextPainter::drawFoot() {
    const QString number = QStringLiteral("- %1 -").arg(pageNumber_);
    const QFontMetricsF m(footFont_, device_);
    painter_.setFont(footFont_);
    const double x = std::max(0.0, (device_->width() - m.horizontalAdvance(number)) / 2);
    painter_.drawText(QPointF(x, device_->height() - m.descent()), number);
    painter_.setFont(font_);
}

bool PagedTextPainter::drawLine(const QString& text) {
    // A page always takes one line, however tall the font.
    if (linesOnPage_ > 0 && y_ + lineHeight_ > footTop_ && !newPage())
        return false;
    // A page gets its number with its first line: a page without lines stays blank.
    if (linesOnPage_ == 0)
        drawFoot();
    painter_.drawText(QPointF(0, y_ + ascent_), text);
    y_ += lineHeight_;
    ++linesOnPage_;
    return true;
}

bool PagedTextPainter::end() {
    return painter_.end();
}

} // namespace kestrin
