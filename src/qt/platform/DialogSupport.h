// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QDialog>

#include <optional>
#include <type_traits>

class QKeyEvent;

namespace kestrin {

struct Program;

// Sizes and positions are kept in twips; the views draw at 15 twips to one logical pixel.
inline constexpr int kTwipsPerPixel = 15;
int twipsToPixels(double twips); // rounded, halves to even
int pixelsToTwips(double pixels);

// The base of every dialog of the program. It keeps the conventions they share:
// - the hourglass shows from construction until finishLayout();
// - controls are placed by their design rectangles in twips, scaled by the dialog's font
//   size over the design's 9.75 points;
// - finishLayout() gives the dialog its scaled design size and centres it over the main
//   window (DialogLeft, DialogTop);
// - Esc from any control is Cancel (escapePressed()), F1 shows the dialog's help context.
// The design size is the whole window, as the design was drawn: the title bar and frame
// take kFrameWidthTwips and kFrameHeightTwips of it, the rest is the client area.
class ProgramDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFrameWidthTwips = 90;
    static constexpr int kFrameHeightTwips = 390;

    ProgramDialog(Program& p, int designWidth, int designHeight, int helpContext,
                  QWidget* parent = nullptr);
    ~ProgramDialog() override;

    // Font size / 9.75.
    double scale() const { return scale_; }
    int helpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }

    // A dialog whose size follows its content sets it before finishLayout() (twips, the
    // whole window as the design draws it, before scaling).
    void setDesignSize(int width, int height) {
        designWidth_ = width;
        designHeight_ = height;
    }

    // The design length in twips that the dialog draws as at least this many pixels: what a
    // control sized to its text at the dialog's font needs in the design.
    int designTwipsFor(double pixels) const;

    // Puts a control at its design rectangle (twips from the client area's top left).
    void place(QWidget* control, int left, int top, int width, int height);

    // Ends building: fixed scaled size, the placement over the main window, the key
    // conventions on every control, the normal pointer again.
    void finishLayout();

    // The window's outer size and position in twips, as finishLayout() placed it.
    int designWidthScaled() const;
    int designHeightScaled() const;

    // Shows the help page of the dialog's context.
    void showHelp();

protected:
    // Esc anywhere in the dialog. The default cancels (reject()).
    virtual void escapePressed() { reject(); }

    // Shows the dialog logic's state in the controls, with filling_ set while it sets them.
    // The view of a dialog logic overrides it; handle() calls it after every handler.
    virtual void refresh() {}

    // Runs a handler of the dialog's logic, then shows the logic's state again.
    template <class Handler> void handle(Handler handler) {
        handler();
        refresh();
    }

    // Every control's signal that reaches the dialog's logic goes through here: the handler
    // runs (with the signal's arguments when it takes them), then refresh() shows the logic's state
    // again. What the controls send while refresh() fills them is not the user's and is dropped.
    template <class Sender, class Signal, class Handler>
    void handle(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, [this, handler](const auto&... args) {
            if (filling_)
                return;
            if constexpr (std::is_invocable_v<Handler&, const decltype(args)&...>)
                handle([&] { handler(args...); });
            else
                handle(handler); // a handler that needs none of the signal's arguments
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    Program& p_;
    bool filling_ = false; // refresh() is setting the controls

private:
    bool handleConventionKey(QKeyEvent* event);

    int designWidth_;
    int designHeight_;
    int helpContext_;
    double scale_ = 1.0;
    std::optional<WaitCursor> building_;
};

// The view of one dialog's logic (a class of the core with onOk() and onCancel()): Cancel, and
// Esc, run the logic's onCancel() and close the dialog; OK runs its onOk() and closes. A view
// whose OK may leave the dialog open (a refused entry, a disabled OK) overrides accept().
template <class Logic> class LogicDialogView : public ProgramDialog {
public:
    LogicDialogView(Program& p, Logic& logic, int designWidth, int designHeight, int helpContext,
                    QWidget* parent = nullptr)
        : ProgramDialog(p, designWidth, designHeight, helpContext, parent), d_(logic) {}

    void accept() override {
        d_.onOk();
        ProgramDialog::accept();
    }
    void reject() override {
        d_.onCancel();
        ProgramDialog::reject();
    }

protected:
    Logic& d_;
};

// Builds the view of a loaded dialog logic, runs it modally and leaves the outcome in the
// logic.
template <class View, class Logic> void runDialogView(Program& p, Logic& logic, QWidget* parent) {
    View view(p, logic, parent);
    view.exec();
}

} // namespace kestrin
