// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

class QScrollBar;

namespace kestrin {

// The style of the catalogue windows' scroll bars: the application's own, except that the
// groove is filled flat in the middle colour of the Fusion style's gradient, with its edges as
// Fusion draws them. A gradient over a maximised window's whole scroll bar was a good part of
// every page scrolled. Other styles draw their scroll bars unchanged.
class FlatGrooveStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Gives the scroll bar the one shared instance, made over the application's style.
    static void apply(QScrollBar* bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    bool flattens() const;
};

} // namespace kestrin
