// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

namespace kestrin {

struct Program;

// The status bar Picture2: hint, progress gauge, the three counters and the insert/overwrite
// indicator. It draws Program::status.
class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarWidget(Program& p, QWidget* parent = nullptr);

    // Redraws hint, counters and indicator from the program's status.
    void refresh();
    // Puts the gauge on screen at once (called during long operations, which do not return to
    // the event loop): at most every kGaugeRepaintMs, the gauge alone; at most every
    // kWindowsRepaintMs, together with every window that waits to be painted (a catalogue
    // window just opened, what a closed dialog left). Between those times it is painted when
    // the event loop next runs.
    void refreshGauge();
    static constexpr int kGaugeRepaintMs = 30;
    static constexpr int kWindowsRepaintMs = 250;
    // Other intervals for the tests.
    void setRepaintIntervals(int gaugeMs, int windowsMs) {
        gaugeRepaintMs_ = gaugeMs;
        windowsRepaintMs_ = windowsMs;
    }

    QLabel* hintLabel() const { return hint_; }
    QLabel* counterLabel(int i) const { return counters_[i]; }
    QLabel* indicatorLabel() const { return indicator_; }
    QWidget* gauge() const { return gauge_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeItems();
    // Paints w (with its children) into the window's picture in memory and puts that part on
    // screen at once, leaving whatever else waits to be painted to the event loop. False
    // where the window is not painted that way: the caller repaints the usual way.
    static bool paintAlone(QWidget* w);

    Program& p_;
    QLabel* hint_;
    QLabel* counters_[3];
    QLabel* indicator_;
    QWidget* gauge_;
    QElapsedTimer gaugePainted_;   // since the gauge was last painted during a long operation
    QElapsedTimer windowsPainted_; // since everything waiting was, with the gauge
    int gaugeRepaintMs_ = kGaugeRepaintMs;
    int windowsRepaintMs_ = kWindowsRepaintMs;
};

} // namespace kestrin
