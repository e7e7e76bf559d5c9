// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/platform/DialogSupport.h"

#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace kestrin {

class SearchRun;

// The view of the search progress window frmSelect. Its timer ticks the run as many times
// per event as fit in about 15 ms, and stops at once after a tick that showed a message,
// asked a question, requested a stop or closed the window; the window redraws only when
// the run changed what it shows.
class SearchProgressView : public ProgramDialog {
    Q_OBJECT
public:
    static constexpr int kSliceMs = 15;

    SearchProgressView(Program& p, SearchRun& run, QWidget* parent = nullptr);
    ~SearchProgressView() override;

    QPushButton* stopButton() const { return stop_; }
    QLabel* label(int i) const { return label_[size_t(i)]; }
    QWidget* gauge() const { return gauge_; }

protected:
    void escapePressed() override {}
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void onTimer();
    void sync();
    void reportPosition();

    SearchRun& run_;
    std::array<QLabel*, 5> label_{};
    QWidget* gauge_ = nullptr;
    QPushButton* stop_ = nullptr;
    QTimer* timer_ = nullptr;
    bool stale_ = true; // the run changed what it shows since the last sync()
    bool ticking_ = false;
};

} // namespace kestrin
