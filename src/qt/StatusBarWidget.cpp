/*
 * Shows the program's status as a row of sunken panels: a hint that takes the spare width, three
 * coloured counters and an insert mode indicator. refresh() copies p_.status into the labels and
 * empties the hint while the gauge is visible. paintEvent() then draws the gauge in the hint's
 * rectangle; child labels paint after their parent, so hint text left there would lie over it.
 */
#include "qt/StatusBarWidget.h"

#include "app/Program.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kestrin {

StatusBarWidget::StatusBarWidget(Program& p, QWidget* parent) : QWidget(parent), p_(p) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(4);
    QFont bold = font();
    bold.setBold(true);
    hint_ = new QLabel(this);
    hint_->setFrameShape(QFrame::Panel);
    hint_->setFrameShadow(QFrame::Sunken);
    hint_->setFont(bold);
    layout->addWidget(hint_, 1);
    const QColor colours[3] = {palette().color(QPalette::WindowText), QColor(0, 0, 255),
                               QColor(255, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        counters_[i] = new QLabel(this);
        counters_[i]->setFrameShape(QFrame::Panel);
        counters_[i]->setFrameShadow(QFrame::Sunken);
        QFont mono = bold;
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("IPAGothic"));
        counters_[i]->setFont(mono);
        QPalette pal = counters_[i]->palette();
        pal.setColor(QPalette::WindowText, colours[i]);
        counters_[i]->setPalette(pal);
        layout->addWidget(counters_[i]);
    }
    indicator_ = new QLabel(this);
    indicator_->setFrameShape(QFrame::Panel);
    indicator_->setFrameShadow(QFrame::Sunken);
    indicator_->setFont(bold);
    layout->addWidget(indicator_);
    refresh();
}

void StatusBarWidget::refresh() {
    hint_->setText(p_.status.gaugeVisible ? QString() : p_.status.hint);
    for (int i = 0; i < 3; ++i)
        counters_[i]->setText(p_.status.counters[i]);
    indicator_->setText(p_.status.insertModeText());
}

void StatusBarWidget::refreshGauge() {
    // The labels must be updated first, so that the hint is already empty when repaint() draws at
    // once, without waiting for the event loop.
    refresh();
    repaint();
}

void StatusBarWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeItems();
}

void StatusBarWidget::placeItems() {}

void StatusBarWidget::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!p_.status.gaugeVisible)
        return;
    QPainter painter(this);
    QRect box = hint_->geometry();
    painter.fillRect(box, Qt::white);
    QRect filled = box;
    // Multiplied before the integer division: a box 200 wide at 33 percent fills 66 pixels, where
    // dividing first would give 0.
    filled.setWidth(box.width() * p_.status.gaugePercent / 100);
    painter.fillRect(filled, QColor(0, 0, 255));
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(box, Qt::AlignCenter, p_.status.gaugeText);
    // The same text is drawn again in white, clipped to the filled part, so a letter across the
    // edge is blue on white to the right and white on blue to the left.
    painter.setClipRect(filled);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, p_.status.gaugeText);
}

} // namespace kestrin
