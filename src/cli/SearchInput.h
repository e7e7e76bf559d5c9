// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {
struct Program;
class SearchDialog;
} // namespace kestrin

namespace kestrin::cli {

// A search as a command line or a script line asks for it, typed into the search dialog as a
// user would type it: the dialog's own rules check it when it is confirmed.
struct SearchInput {
    int kind = 0;        // 1 to 6, as the search commands number them
    QStringList texts;   // the text kinds: Text1(0), Text1(1), ... (five at most)
    QString value;       // date, size or count, as typed
    bool second = false; // the second option button: all (AND), on or before, at most

    // The menu item of the kind, whose enabled state says whether the command runs.
    const char* menuItem() const;
    // Fills the dialog and presses OK; a refusal (its message already shown) cancels it.
    void enter(SearchDialog& dialog) const;
    // The search of this input, as SubSearch runs it with the dialog filled in, when the
    // kind's menu item is enabled.
    void run(Program& p) const;
};

} // namespace kestrin::cli
