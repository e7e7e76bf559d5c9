// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/FlatGrooveStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace kestrin {

namespace {

// The colours the Fusion style derives from the palette for a scroll bar.
QColor fusionButtonColour(const QPalette& palette) {
    QColor c = palette.button().color();
    const int gray = qGray(c.rgb());
    // A gray of 120 gives a factor of 110; from 175 upwards the quotient is zero or negative, so
    // qMax holds the factor at 101.
    c = c.lighter(100 + qMax(1, (180 - gray) / 6));
    c.setHsv(c.hue(), int(c.saturation() * 0.75), c.value());
    return c;
}

QColor fusionOutline(const QPalette& palette) {
    return palette.window().color().darker(140);
}

// The name of the style that draws for the application: a proxy in front of it has none of
// its own.
QString drawingStyleName() {
    QStyle* style = QApplication::style();
    // Proxies can be stacked, so the loop goes down until it meets a style that is not one.
    while (auto* proxy = qobject_cast<QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

} // namespace

void FlatGrooveStyle::apply(QScrollBar* bar) {
    // The application object owns the style and deletes it at its end; the QPointer then reads
    // null instead of dangling.
    static QPointer<FlatGrooveStyle> shared;
    static QString sharedFor;
    const QString name = drawingStyleName();
    // Made again only when the application's style has changed since.
    if (!shared || sharedFor != name) {
        // A proxy style takes ownership of its base, so it gets an instance of its own rather than
        // the one the application is using.
        QStyle* base = QStyleFactory::create(name);
        if (!base)
            return;
        shared = new FlatGrooveStyle(base);
        shared->setParent(qApp);
        sharedFor = name;
    }
    // setStyle does not take ownership, which is why one instance can serve many bars and needs
    // the application as its parent.
    bar->setStyle(shared);
}

bool FlatGrooveStyle::flattens() const {
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void FlatGrooveStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Only a Fusion bar whose groove is asked for is flattened. Transient bars, other controls and
    // other styles go to the base unchanged.
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove) ||
        !flattens() || proxy()->styleHint(SH_ScrollBar_Transient, option, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect rect = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect groove = proxy()->subControlRect(control, bar, SC_ScrollBarGroove, widget);
    QColor outline = fusionOutline(bar->palette);
    outline.setAlpha(180);
    painter->save();
    painter->fillRect(rect, fusionButtonColour(bar->palette).darker(105));
    painter->setPen(outline);
    if (horizontal)
        painter->drawLine(rect.topLeft(), rect.topRight());
    else
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    QColor subtleEdge = outline;
    subtleEdge.setAlpha(40);
    painter->setPen(subtleEdge);
    painter->setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines one pixel past the rectangle's size, outside this
    // clip, so only the left and top edges show. With a groove 15 wide the clip keeps columns 1 to
    // 13 and the right line falls on 14.
    painter->setClipRect(groove.adjusted(1, 0, -1, -3));
    painter->drawRect(groove.adjusted(1, 0, -1, -1));
    painter->restore();

    // The rest as the style draws it.
    QStyleOptionSlider rest = *bar;
    // With the flag left in, the base style would paint its gradient over the flat groove.
    rest.subControls &= ~SC_ScrollBarGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

} // namespace kestrin
