// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/StatusBarWidget.h"

#include "frame/StatusBar.h"
#include "frame/Toolbar.h"
#include "pdf/FontSupport.h"
#include "program/Program.h"
#include "qt/widgets/ProgressGauge.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace kestrin {

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) {
    return twips / kTwipsPerPixel;
}

QLabel* boxLabel(QWidget* parent, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setFont(font);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setLineWidth(1);
    l->setMargin(1);
    l->setMouseTracking(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

StatusBarWidget::StatusBarWidget(Program& p, QWidget* parent) : QWidget(parent), p_(p) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus); // typing stays with the catalogue window
    // The desktop's interface font, which is the toolbar's: the bar is built before the
    // settings (and so the remembered font size) are read.
    QFont bold = font();
    if (bold.pointSize() <= 0)
        bold.setPointSize(p_.settings.toolbarFontSize);
    bold.setBold(true);

    hint_ = boxLabel(this, bold);
    hint_->installEventFilter(this);
    QFont counterFont = bold;
    // The counters right-align their numbers in five characters: a fixed-pitch face keeps
    // them in line.
    counterFont.setFamily(QStringLiteral("IPAGothic"));
    counterFont.setStyleHint(QFont::Monospace);
    for (int i = 0; i < 3; ++i) {
        counters_[i] = boxLabel(this, counterFont);
        counters_[i]->setAlignment(Qt::AlignCenter);
        counters_[i]->installEventFilter(this);
    }
    indicator_ = boxLabel(this, bold);
    indicator_->setAlignment(Qt::AlignCenter);
    indicator_->installEventFilter(this);

    QFont gaugeFont = bold;
    gaugeFont.setBold(false);
    // The gauge Picture3.
    gauge_ = new ProgressGauge({.percent = [this] { return p_.status.gaugePercent; },
                                .text = [this] { return p_.status.gaugeText; },
                                .textOnBlue = {}},
                               this);
    gauge_->setFocusPolicy(Qt::NoFocus);
    gauge_->setFont(gaugeFont);
    gauge_->installEventFilter(this);
    gauge_->hide();

    // Start-up sizing: each counter and the indicator size themselves once to their start
    // text and keep that size; the hint keeps its height and takes the width that is left.
    const int h = hint_->sizeHint().height();
    hint_->setText(QString());
    for (QLabel* l : counters_) {
        l->setText(QStringLiteral("    0/    0"));
        l->setFixedSize(l->sizeHint().width() + 4, h);
    }
    indicator_->setText(QStringLiteral("挿入"));
    indicator_->setFixedSize(indicator_->sizeHint().width() + 6, h);
    hint_->setFixedHeight(h);
    gauge_->setFixedHeight(h);
    const int top = px(45);
    setFixedHeight(2 * top + h + px(30));
    refresh();
}

void StatusBarWidget::refresh() {
    hint_->setText(withoutMnemonic(p_.status.hint));
    const QColor windowText = palette().color(QPalette::WindowText);
    const QColor colours[3] = {colourOf(p_.settings.ChildFont.color, windowText), QColor(0, 0, 255),
                               QColor(255, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        counters_[i]->setText(p_.status.counters[i]);
        QPalette pal = counters_[i]->palette();
        pal.setColor(QPalette::WindowText, colours[i]);
        counters_[i]->setPalette(pal);
    }
    indicator_->setText(p_.status.insertModeText());
    gauge_->setVisible(p_.status.gaugeVisible);
    if (p_.status.gaugeVisible)
        gauge_->raise();
}

void StatusBarWidget::refreshGauge() {
    gauge_->setVisible(p_.status.gaugeVisible);
    if (p_.status.gaugeVisible)
        gauge_->raise();
    QWidget* const changed = p_.status.gaugeVisible ? gauge_ : this;
    changed->update();
    // As often as the eye can follow, and no more: fifty files open one after another in a
    // few tenths of a second, each with its start, steps and end of the gauge.
    if (gaugePainted_.isValid() && gaugePainted_.elapsed() < gaugeRepaintMs_)
        return;
    gaugePainted_.start();
    // A repaint paints every window that waits to be, and painting the catalogue window each
    // file has just opened would cost more than loading the next one: those are painted
    // less often, and the gauge on its own in between.
    if (!windowsPainted_.isValid() || windowsPainted_.elapsed() >= windowsRepaintMs_ ||
        !paintAlone(changed)) {
        changed->repaint();
        windowsPainted_.start();
    }
}

bool StatusBarWidget::paintAlone(QWidget* w) {
    QWidget* const top = w->window();
    QWindow* const handle = top->windowHandle();
    QBackingStore* const store = top->backingStore();
    // Only a window drawn in memory and shown the usual way: one composed by the graphics
    // card, or waiting for its first paint or for its new size, is painted the usual way.
    if (!handle || !store || !handle->isExposed() ||
        handle->surfaceType() != QSurface::RasterSurface || store->size() != top->size() ||
        !w->isVisible() || !w->updatesEnabled())
        return false;
    const QPoint offset = w->mapTo(top, QPoint());
    const QRegion region = w->visibleRegion().translated(offset);
    if (region.isEmpty())
        return true;
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.setClipRegion(region);
        if (const auto* gauge = dynamic_cast<const ProgressGauge*>(w)) {
            painter.translate(offset);
            gauge->paintOn(painter);
        } else {
            w->render(&painter, offset, QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    store->endPaint();
    store->flush(region, handle);
    return true;
}

void StatusBarWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeItems();
}

void StatusBarWidget::placeItems() {
    const int top = px(45);
    int right = width() - indicator_->width() - px(120);
    indicator_->move(right, top);
    for (int i = 2; i >= 0; --i) {
        right -= px(60) + counters_[i]->width();
        counters_[i]->move(right, top);
    }
    const int hintWidth = std::max(1, counters_[0]->x() - px(180));
    hint_->setGeometry(px(120), top, hintWidth, hint_->height());
    gauge_->setGeometry(px(120), top, hintWidth, hint_->height());
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), palette().color(QPalette::Button));
    g.setPen(palette().color(QPalette::Light));
    g.drawLine(0, 0, width(), 0);
}

void StatusBarWidget::mouseMoveEvent(QMouseEvent* e) {
    ClearStatusHint(p_);
    refresh();
    QWidget::mouseMoveEvent(e);
}

void StatusBarWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Insert) {
        ToggleInsertMode(p_);
        refresh();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool StatusBarWidget::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        // A label passes the moves it does not use on to the bar, whose background clears
        // the hint: the items keep theirs.
        bool item = true;
        if (watched == hint_)
            HoverHintLabel(p_);
        else if (watched == indicator_)
            HoverInsertIndicator(p_);
        else if (watched == counters_[0] || watched == counters_[1] || watched == counters_[2])
            HoverCounter(p_, watched == counters_[0] ? 0 : watched == counters_[1] ? 1 : 2);
        else
            item = false;
        if (item) {
            refresh();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress && watched == gauge_ &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Insert) {
        ToggleInsertMode(p_);
        return true;
    } else if (e->type() == QEvent::MouseButtonPress && watched == indicator_ &&
               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ToggleInsertMode(p_);
        HoverInsertIndicator(p_);
        refresh();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace kestrin
