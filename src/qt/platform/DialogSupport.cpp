// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/DialogSupport.h"

#include "program/Dialogs.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "qt/platform/ScreenPlacement.h"
#include "text/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <cmath>

namespace kestrin {

// Gives dialogs designed in twips a common scale, placement and key handling. The constructor
// derives the scale from the dialog's font, a derived class then places its controls, and
// finishLayout comes last to fix the size and position and to watch the children. Esc and F1 reach
// handleConventionKey by two ways: the event filter on the children and the dialog's own
// keyPressEvent.
int twipsToPixels(double twips) {
    return int(roundHalfEven(twips / kTwipsPerPixel));
}
int pixelsToTwips(double pixels) {
    return int(roundHalfEven(pixels * kTwipsPerPixel));
}

namespace {

double pointSize(const QWidget* w) {
    const QFont f = w->font();
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    // A font given in pixels: convert at the screen's logical resolution.
    const double dpi = w->logicalDpiY() > 0 ? w->logicalDpiY() : 96.0;
    // For example, 16 pixels at 96 dpi are 16 * 72 / 96 = 12 points.
    return f.pixelSize() * 72.0 / dpi;
}

} // namespace

ProgramDialog::ProgramDialog(Program& p, int designWidth, int designHeight, int helpContext,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      p_(p), designWidth_(designWidth), designHeight_(designHeight), helpContext_(helpContext) {
    // Held until finishLayout resets it, so a derived constructor has to end with that call.
    building_.emplace(p_.platform);
    setModal(true);
    setSizeGripEnabled(false);
    scale_ = dialogScale(pointSize(this));
}

ProgramDialog::~ProgramDialog() = default;

void ProgramDialog::place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsToPixels(left * scale_), twipsToPixels(top * scale_),
                         twipsToPixels(width * scale_), twipsToPixels(height * scale_));
}

// Rounds up, so that a control placed with the result is no narrower than the whole number of
// pixels asked for.
int ProgramDialog::designTwipsFor(double pixels) const {
    return int(std::ceil(pixels * kTwipsPerPixel / scale_));
}

int ProgramDialog::designWidthScaled() const {
    return int(roundHalfEven(designWidth_ * scale_));
}
int ProgramDialog::designHeightScaled() const {
    return int(roundHalfEven(designHeight_ * scale_));
}

void ProgramDialog::finishLayout() {
    // The design size includes the window frame, but setFixedSize takes the area inside it. The
    // position below is worked out from the full size.
    setFixedSize(twipsToPixels((designWidth_ - kFrameWidthTwips) * scale_),
                 twipsToPixels((designHeight_ - kFrameHeightTwips) * scale_));
    placeOnScreen(this, QPoint(twipsToPixels(DialogLeft(p_, designWidthScaled())),
                               twipsToPixels(DialogTop(p_, designHeightScaled()))));
    // This finds nested widgets too, but only those that exist by now; a control created later
    // would get no filter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    building_.reset();
}

void ProgramDialog::showHelp() {
    showHelpOrSay(p_.platform, HelpCommand::Context, helpContext_);
}

bool ProgramDialog::handleConventionKey(QKeyEvent* event) {
    // With Ctrl, Alt or Shift held, Esc and F1 are left to the ordinary handling.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return true;
    }
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return true;
    }
    return false;
}

bool ProgramDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // An open drop-down list is a window of its own: Esc closes the list there.
        if (w && w->window() == this && handleConventionKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ProgramDialog::keyPressEvent(QKeyEvent* event) {
    // Comes before QDialog, which would otherwise answer Esc itself by rejecting the dialog
    // without calling escapePressed.
    if (handleConventionKey(event))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
