#pragma once

#include <QWidget>

namespace kestrin {

struct Program;

// The toolbar Picture1: the buttons of the layout, their tip and hints.
class ToolbarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarWidget(Program& p, QWidget* parent = nullptr);

    // Places the buttons from the layout (LayOutToolbar).
    void layOut();
    // Shows each button enabled or greyed as the menu state says.
    void refreshEnabled();
    // Redraws the tip from the program's status.
    void refreshTip();

Q_SIGNALS:
    // A button was released inside its frame: run its command (button number 0..38).
    void commandRequested(int button);

private:
    Program& p_;
};

} // namespace kestrin
