// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace kestrin {

struct Program;

// A text box of the program's dialogs: it follows the program-wide insert/overwrite mode.
// Insert and Ctrl+Insert (which also copies) switch the mode; in overwrite mode a typed character
// first deletes the selection, if any, then replaces the character right of the caret (or is
// appended at the end). Backspace and Enter work as usual; Enter inserts nothing.
class InsertModeLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit InsertModeLineEdit(Program& p, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool overwriting() const;
    // Deletes the selection, then selects the characters the typed text will replace.
    void prepareOverwrite(qsizetype typedLength);

    Program& p_;
};

} // namespace kestrin
