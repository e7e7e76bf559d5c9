// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/SearchProgressView.h"

#include "program/Program.h"
#include "qt/widgets/ProgramIcon.h"
#include "qt/widgets/ProgressGauge.h"
#include "search/SearchRun.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kestrin {

SearchProgressView::SearchProgressView(Program& p, SearchRun& run, QWidget* parent)
    : ProgramDialog(p, SearchRun::kDesignWidth, SearchRun::kDesignHeight, 0, parent), run_(run) {
    run_.changed = [this] { stale_ = true; };
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());
    setWindowTitle(run_.caption);

    for (int i = 2; i <= 4; ++i)
        label_[size_t(i)] = new QLabel(run_.label[size_t(i)], this);
    place(label_[2], 240, 120, 4500, 255);
    place(label_[3], 240, 420, 4500, 255);
    place(label_[4], 240, 720, 4500, 255);
    // Picture1(0) holding Picture1(1), with Label1(0) and Label1(1).
    gauge_ = new ProgressGauge({.percent = [this] { return run_.percent; },
                                .text = [this] { return run_.label[0]; },
                                .textOnBlue = [this] { return run_.label[1]; }},
                               this);
    place(gauge_, 240, 1080, 3000, 315);
    stop_ = new QPushButton(QStringLiteral("中止(&S)"), this);
    place(stop_, 3480, 1050, 1200, 375);
    stop_->setDefault(true);
    connect(stop_, &QPushButton::clicked, this, [this] { run_.onStopButton(); });

    finishLayout();
    if (!p_.settings.options.PosMemory)
        move(twipsToPixels(run_.left), twipsToPixels(run_.top));
    if (run_.minimised)
        setWindowState(Qt::WindowMinimized);

    timer_ = new QTimer(this);
    timer_->setInterval(1);
    connect(timer_, &QTimer::timeout, this, &SearchProgressView::onTimer);
    timer_->start();
    sync();
}

// The run is only referenced and its callback captures this view, so it must not keep the callback
// after the view is gone.
SearchProgressView::~SearchProgressView() {
    run_.changed = nullptr;
}

void SearchProgressView::reportPosition() {
    if (!isMinimized())
        run_.onMoved(pixelsToTwips(pos().x()), pixelsToTwips(pos().y()));
}

void SearchProgressView::onTimer() {
    if (ticking_)
        return;
    ticking_ = true;
    timer_->stop();
    reportPosition();
    QElapsedTimer slice;
    slice.start();
    while (!run_.tick() && slice.elapsed() < kSliceMs) {
    }
    sync();
    ticking_ = false;
    if (run_.ended())
        accept();
    else
        timer_->start();
}

void SearchProgressView::sync() {
    if (!stale_)
        return;
    // Cleared before the copying, so that a change reported in the meantime marks the view stale
    // again.
    stale_ = false;
    for (int i = 2; i <= 4; ++i)
        if (label_[size_t(i)]->text() != run_.label[size_t(i)])
            label_[size_t(i)]->setText(run_.label[size_t(i)]);
    if (windowTitle() != run_.caption)
        setWindowTitle(run_.caption);
    gauge_->repaint();
}

void SearchProgressView::closeEvent(QCloseEvent* e) {
    if (!run_.ended()) {
        timer_->stop();
        reportPosition();
        run_.onCloseBox();
    }
    e->accept();
    QDialog::closeEvent(e);
}

void SearchProgressView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        run_.onResize(isMinimized());
        sync();
    }
    ProgramDialog::changeEvent(e);
}

void SearchProgressView::moveEvent(QMoveEvent* e) {
    ProgramDialog::moveEvent(e);
    if (run_.ended())
        return;
    reportPosition();
}

} // namespace kestrin
