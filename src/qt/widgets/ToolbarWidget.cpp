// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ToolbarWidget.h"

#include "frame/MenuEnabling.h"
#include "frame/StatusBar.h"
#include "platform/Files.h"
#include "program/Program.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace kestrin {

namespace {

// Turns Qt's mouse, resize and paint events into calls on the toolbar's logic and draws the state
// it reports. The logic measures in twips and the widget in pixels, so px() and inFrameTwips()
// convert between them. A press stores its target in captured_, later moves and releases go to
// that target, and a release the logic accepts emits commandRequested. Hint and tip state live in
// Program::status, and refreshTip() copies the tip from there to the label after each mouse step
// that may have changed it.
constexpr int kTwipsPerPixel = 15;

// Integer division drops the remainder: 30 twips give 2 pixels, 29 give 1.
int px(int twips) {
    return twips / kTwipsPerPixel;
}

MouseButton ourButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::None;
    }
}

// The button held during a move, as the toolbar's rules see it: the left one first.
MouseButton heldButton(Qt::MouseButtons held) {
    if (held & Qt::LeftButton)
        return MouseButton::Left;
    if (held & Qt::RightButton)
        return MouseButton::Right;
    if (held & Qt::MiddleButton)
        return MouseButton::Middle;
    return MouseButton::None;
}

} // namespace

ToolbarWidget::ToolbarWidget(Program& p, QWidget* parent)
    : QWidget(parent), p_(p), logic_(p), tip_(new QLabel(this)) {
    setFixedHeight(px(kToolbarHeight));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus); // typing stays with the catalogue window
    // paintEvent() fills the whole rectangle itself, so Qt need not clear the background first. A
    // paint that left gaps would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The desktop's interface font: the toolbar is built before the settings are read.
    QFont bold = font();
    // pointSize() is -1 for a font whose size was set in pixels; the size held in the settings
    // then stands in.
    if (bold.pointSize() <= 0)
        bold.setPointSize(p_.settings.toolbarFontSize);
    bold.setBold(true);
    tip_->setFont(bold);
    tip_->setFrameShape(QFrame::Box);
    tip_->setLineWidth(1);
    tip_->setAutoFillBackground(true);
    tip_->setMargin(1);
    tip_->setTextFormat(Qt::PlainText); // a recent file's name is shown as it is
    QPalette pal = tip_->palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 255)); // &H00FFFF00&
    pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    tip_->setPalette(pal);
    tip_->setMouseTracking(true);
    tip_->installEventFilter(this);
    tip_->hide();

    // The width is measured on a throwaway label set up like the tip, so the tip on screen is not
    // disturbed. It is returned in twips: 100 pixels give 1500.
    logic_.setTipMeasure([this](const QString& text) {
        QLabel probe;
        probe.setFont(tip_->font());
        probe.setFrameShape(tip_->frameShape());
        probe.setMargin(tip_->margin());
        probe.setTextFormat(tip_->textFormat());
        probe.setText(text);
        return probe.sizeHint().width() * kTwipsPerPixel;
    });
    loadFaces();
    layOut();
}

void ToolbarWidget::loadFaces() {
    const QString dir = files::installDataFolder() + QStringLiteral("icons/");
    for (int k = 0; k < kToolbarButtons; ++k) {
        // Numbers are padded to two digits: button 7 reads face-07.png and grey-07.png.
        const QString n = QStringLiteral("%1.png").arg(k, 2, 10, QLatin1Char('0'));
        faces_[size_t(k)] = QIcon(dir + QStringLiteral("face-") + n);
        greyFaces_[size_t(k)] = QIcon(dir + QStringLiteral("grey-") + n);
    }
}

void ToolbarWidget::layOut() {
    // Forgets a press in progress, as its button may have moved or left the layout; the release
    // that follows then runs no command.
    captured_ = -1;
    logic_.layOut();
    update();
}

void ToolbarWidget::refreshEnabled() {
    for (int k = 0; k < kToolbarButtons; ++k)
        logic_.raise(k);
    // The enabled state is not stored here: paintEvent() asks ButtonEnabled() for each button it
    // draws, so a repaint is enough to show a change.
    update();
}

void ToolbarWidget::refreshTip() {
    const StatusBar& s = p_.status;
    if (!s.tipVisible) {
        tip_->hide();
        return;
    }
    tip_->setText(s.tipText);
    tip_->adjustSize();
    // px(30) is 2 pixels, so the tip ends just above the two etched lines that paintEvent() draws
    // along the bottom.
    tip_->move(px(s.tipLeftTwips), height() - tip_->height() - px(30));
    tip_->show();
    tip_->raise();
}

QRect ToolbarWidget::frameRect(int button) const {
    const ButtonPlace& b = logic_.place(button);
    // An empty rectangle contains no point, so buttonAt() can never find a button that is not
    // shown.
    if (!b.shown())
        return QRect();
    return QRect(px(b.frameLeft), px(b.frameTop), px(kButtonFrameSize), px(kButtonFrameSize));
}

int ToolbarWidget::buttonAt(QPoint pos) const {
    // A button listed later is drawn later, so the last hit wins where frames could meet.
    int found = -1;
    for (int k = 0; k < kToolbarButtons; ++k)
        if (frameRect(k).contains(pos))
            found = k;
    return found;
}

// With frameLeft at 300, a point at x = 25 gives 25 * 15 - 300 = 75. While a button is captured
// the pointer may be outside its frame, so results can be negative or larger than the frame.
QPoint ToolbarWidget::inFrameTwips(int button, QPoint pos) const {
    const ButtonPlace& b = logic_.place(button);
    return QPoint(pos.x() * kTwipsPerPixel - b.frameLeft, pos.y() * kTwipsPerPixel - b.frameTop);
}

void ToolbarWidget::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), palette().color(QPalette::Button));
    // A thin etched line under the bar separates it from the windows below.
    g.setPen(palette().color(QPalette::Dark));
    g.drawLine(0, height() - 2, width(), height() - 2);
    g.setPen(palette().color(QPalette::Light));
    g.drawLine(0, height() - 1, width(), height() - 1);
    const qreal dpr = devicePixelRatioF();
    for (int k = 0; k < kToolbarButtons; ++k) {
        const ButtonPlace& b = logic_.place(k);
        if (!b.shown())
            continue;
        const QRect frame = frameRect(k);
        qDrawWinButton(&g, frame, palette(), b.sunken, nullptr);
        const QIcon& icon = ButtonEnabled(p_, k) ? faces_[size_t(k)] : greyFaces_[size_t(k)];
        const QRect face(px(b.faceLeft), px(b.faceTop), px(kButtonFaceSize), px(kButtonFaceSize));
        if (!icon.isNull()) {
            // The face size is in device-independent pixels; passing the ratio lets the icon
            // supply a sharper pixmap on a scaled screen.
            g.drawPixmap(face, icon.pixmap(face.size(), dpr));
        } else {
            // Without the pictures the button still says what it is.
            g.setPen(palette().color(ButtonEnabled(p_, k) ? QPalette::ButtonText : QPalette::Dark));
            g.drawText(face, Qt::AlignCenter,
                       withoutMnemonic(p_.menu.buttonNames[size_t(k)]).left(1));
        }
    }
}

void ToolbarWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // captured_ is -1 with no press, -2 after a press on the background, and otherwise a button
    // number. A second mouse button pressed meanwhile goes to the same target, wherever the
    // pointer is.
    if (captured_ < 0) {
        captured_ = buttonAt(pos);
        if (captured_ < 0)
            captured_ = -2; // the background holds the mouse until every button is up
    }
    if (captured_ >= 0) {
        logic_.press(captured_, ourButton(e->button()));
        update(frameRect(captured_));
    }
}

void ToolbarWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const MouseButton held = heldButton(e->buttons());
    int k = captured_;
    // Only -1 looks up the button under the pointer. With -2 the value stays negative, so a drag
    // from the background across a button clears the hint instead of hovering.
    if (k == -1)
        k = buttonAt(pos);
    if (k < 0) {
        ClearStatusHint(p_);
        refreshTip();
        return;
    }
    const QPoint t = inFrameTwips(k, pos);
    logic_.hover(k, held, t.x(), t.y());
    update(frameRect(k));
    refreshTip();
}

void ToolbarWidget::mouseReleaseEvent(QMouseEvent* e) {
    const int k = captured_;
    // The capture ends only when the last mouse button is up; k still holds the target for this
    // release.
    if (e->buttons() == Qt::NoButton)
        captured_ = -1;
    if (k < 0)
        return;
    const QPoint t = inFrameTwips(k, e->position().toPoint());
    const bool run = logic_.release(k, ourButton(e->button()), t.x(), t.y());
    update(frameRect(k));
    refreshTip();
    // Emitted last, because a directly connected receiver runs the command before this call
    // returns; by then the capture, frame and tip are up to date.
    if (run)
        Q_EMIT commandRequested(k);
}

void ToolbarWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    logic_.setInnerWidth(width() * kTwipsPerPixel);
}

void ToolbarWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Insert) {
        ToggleInsertMode(p_);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool ToolbarWidget::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tip_ && e->type() == QEvent::MouseMove) {
        ClearStatusHint(p_);
        refreshTip();
    }
    // The move is not consumed, so the label still receives it after the hint is cleared.
    return QWidget::eventFilter(watched, e);
}

} // namespace kestrin
