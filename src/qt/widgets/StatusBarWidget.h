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
    // Repaints the gauge at once (called during long operations).
    void refreshGauge();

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

    Program& p_;
    QLabel* hint_;
    QLabel* counters_[3];
    QLabel* indicator_;
    QWidget* gauge_;
    QElapsedTimer gaugePainted_; // since the gauge was last painted during a long operation
};

} // namespace kestrin
