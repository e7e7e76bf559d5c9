#include "qt/PagedTextPainter.h"

#include "qt/FontSupport.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPalette>

namespace kestrin {

void PagedTextPainter::setFont(const FontSetting& font) {
    font_ = fontOf(font);
    colour_ = colourOf(font.color, QGuiApplication::palette().color(QPalette::WindowText));
}

bool PagedTextPainter::begin(QPagedPaintDevice* device) {
    device_ = device;
    if (!painter_.begin(device))
        return false;
    // Metrics at the device's own resolution: the lines stand where the device draws them.
    QFontMetricsF m(font_, device);
    lineHeight_ = m.lineSpacing();
    ascent_ = m.ascent();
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
    setUpPage();
    return true;
}

bool PagedTextPainter::drawLine(const QString& text) {
    // A page always takes one line, however tall the font.
    if (linesOnPage_ > 0 && y_ + lineHeight_ > device_->height() && !newPage())
        return false;
    painter_.drawText(QPointF(0, y_ + ascent_), text);
    y_ += lineHeight_;
    ++linesOnPage_;
    return true;
}

bool PagedTextPainter::end() {
    return painter_.end();
}

} // namespace kestrin
