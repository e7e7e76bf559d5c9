// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/InsertModeLineEdit.h"

#include "frame/StatusBar.h"
#include "program/Program.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace kestrin {

// Gives a line edit the overwrite mode that QLineEdit lacks. Typed keys and input method commits
// both pass through prepareOverwrite, which selects the text about to be lost, so that the
// insertion following it replaces that selection. The mode itself lives in the program's status
// and is read at each event.
InsertModeLineEdit::InsertModeLineEdit(Program& p, QWidget* parent) : QLineEdit(parent), p_(p) {}

bool InsertModeLineEdit::overwriting() const {
    return !p_.status.InsertMode && !isReadOnly();
}

void InsertModeLineEdit::prepareOverwrite(qsizetype typedLength) {
    if (hasSelectedText())
        del();
    const int caret = cursorPosition();
    // Read after the deletion, which moves the caret and shortens the text. With the caret at 3 in
    // "abcd", two typed characters replace only one, and the other extends the text.
    const int replaced = int(std::min<qsizetype>(typedLength, text().size() - caret));
    if (replaced > 0)
        setSelection(caret, replaced);
}

void InsertModeLineEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that the keypad's Insert also passes the exact comparisons
    // below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Insert without Shift switches the mode. With Ctrl it also copies, as the desktop's
    // Ctrl+Insert does; Shift+Insert pastes and leaves the mode alone.
    if (event->key() == Qt::Key_Insert && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        ToggleInsertMode(p_);
        if (mods == Qt::ControlModifier)
            QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (overwriting() && printable && event->key() != Qt::Key_Backspace &&
        event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        prepareOverwrite(typed.size());
        insert(typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InsertModeLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text committed by an input method counts as typed.
    if (overwriting() && !event->commitString().isEmpty() && event->replacementLength() == 0)
        prepareOverwrite(event->commitString().size());
    QLineEdit::inputMethodEvent(event);
}

} // namespace kestrin
