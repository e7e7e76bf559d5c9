// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace kestrin {

// The program's two-colour gauge, as the status bar, the printing form and the search
// progress form each carry one: a white box filled from the left in blue, its percent text
// blue over the white part and white over the blue part. Idle, the blue box keeps its least
// width of 15 twips (one pixel). What it shows is read from its owner at each paint.
class ProgressGauge : public QWidget {
public:
    struct Source {
        std::function<int()> percent;
        // The blue text over the white part, and the white text over the blue part; the
        // second may be left unset when both are the same.
        std::function<QString()> text;
        std::function<QString()> textOnBlue;
    };

    ProgressGauge(Source source, QWidget* parent);

    // Draws the gauge with g set on its top left corner.
    void paintOn(QPainter& g) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Source source_;
};

} // namespace kestrin
