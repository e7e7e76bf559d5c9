// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/PrintFormView.h"

#include "print/PrintJob.h"
#include "program/Dialogs.h"
#include "program/Program.h"
#include "qt/widgets/ProgressGauge.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kestrin {

PrintFormView::PrintFormView(Program& p, PrintJob& job, QWidget* parent)
    : ProgramDialog(p, kDesignWidth, kDesignHeight, 0, parent), job_(job) {
    setObjectName(QStringLiteral("frmPrint"));
    label_ = new QLabel(QStringLiteral("しばらくお待ち下さい。"), this);
    label_->setAlignment(Qt::AlignCenter);
    // The white box Picture1 with the blue box Picture2 and the labels Label2 and Label3.
    gauge_ = new ProgressGauge({.percent = [this] { return job_.percent(); },
                                .text = [this] { return job_.gaugeText(); },
                                .textOnBlue = {}},
                               this);
    gauge_->setObjectName(QStringLiteral("Picture1"));
    stop_ = new QPushButton(QStringLiteral("中止(&S)"), this);
    stop_->setDefault(true);
    stop_->setAutoDefault(true);
    place(label_, 120, 90, 2565, 255);
    place(gauge_, 120, 420, 2565, 285);
    place(stop_, 900, 780, 1005, 345);
    connect(stop_, &QPushButton::clicked, this, [this] { job_.requestStop(); });

    timer_ = new QTimer(this);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &PrintFormView::runSlice);
    showState();
    finishLayout();
    fitCaption();
}

void PrintFormView::fitCaption() {
    // The caption tells which copy is printing; a title bar as narrow as the design would cut
    // it off behind the window buttons. The widest caption of up to 99 copies must fit.
    QFont title = font();
    title.setBold(true);
    const int need =
        QFontMetrics(title).horizontalAdvance(QStringLiteral("印刷中 - (99部目/全99部)")) +
        kTitleButtonsPixels;
    const int extra = need - width();
    if (extra <= 0)
        return;
    for (QWidget* child : {static_cast<QWidget*>(label_), gauge_, static_cast<QWidget*>(stop_)})
        child->move(child->x() + extra / 2, child->y());
    setFixedSize(need, height());
    const int outerWidth = pixelsToTwips(need) + kFrameWidthTwips;
    move(twipsToPixels(DialogLeft(p_, outerWidth)), y());
}

void PrintFormView::showEvent(QShowEvent* e) {
    ProgramDialog::showEvent(e);
    if (!finished_)
        timer_->start();
}

void PrintFormView::runSlice() {
    // The question and the messages of a step are modal: no slice may start inside them.
    timer_->stop();
    QElapsedTimer clock;
    clock.start();
    PrintJob::Tick tick = PrintJob::Tick::Continue;
    do {
        tick = job_.onTick();
    } while (tick == PrintJob::Tick::Continue && !job_.stopRequested() &&
             clock.elapsed() < kSliceMs);
    showState();
    if (tick == PrintJob::Tick::Closed) {
        finished_ = true;
        accept();
        return;
    }
    timer_->start();
}

void PrintFormView::showState() {
    setWindowTitle(job_.caption());
    gauge_->update();
}

void PrintFormView::escapePressed() {
    job_.requestStop();
}

void PrintFormView::closeEvent(QCloseEvent* e) {
    if (finished_) {
        e->accept();
        return;
    }
    // The close box asks to stop, as the Stop button does.
    e->ignore();
    job_.requestStop();
}

} // namespace kestrin
