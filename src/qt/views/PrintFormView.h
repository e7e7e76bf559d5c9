// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/platform/DialogSupport.h"

#include <QElapsedTimer>

class QLabel;
class QPushButton;
class QTimer;

namespace kestrin {

class PrintJob;

// The printing progress form frmPrint over a loaded PrintJob: "しばらくお待ち下さい。", the
// form's own gauge, the default button "中止(&S)". Its timer runs the job's steps, as many
// per event as fit in about 15 ms, and gives the user's events their turn between events, so
// that Stop and Esc answer at once. Esc anywhere, Stop and the close box only ask to stop;
// the job's next step asks the question. The form closes itself when the job closes.
class PrintFormView : public ProgramDialog {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 2895;
    static constexpr int kDesignHeight = 1575;
    static constexpr int kSliceMs = 15;

    PrintFormView(Program& p, PrintJob& job, QWidget* parent = nullptr);

    QPushButton* stopButton() const { return stop_; }
    QWidget* gauge() const { return gauge_; }
    QLabel* waitLabel() const { return label_; }

protected:
    void escapePressed() override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Room the window manager takes for the title bar's icon and buttons.
    static constexpr int kTitleButtonsPixels = 110;

    void fitCaption();
    void runSlice();
    void showState();

    PrintJob& job_;
    QLabel* label_;
    QWidget* gauge_;
    QPushButton* stop_;
    QTimer* timer_;
    bool finished_ = false;
};

} // namespace kestrin
