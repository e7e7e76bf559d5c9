// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QString>

namespace kestrin {

// The program's message boxes, by what they say. Each shows one box through the platform and
// waits for it to close; the title is the program's name.

// OK and no icon: a reason passed on from elsewhere (a file's error, help that did not open).
void say(Platform& p, const QString& text);
// OK and the information icon: what a piece of work did.
void inform(Platform& p, const QString& text);
// OK and the critical icon: the program refuses, or cannot go on.
void critical(Platform& p, const QString& text);

// Yes and No; byDefault is the answer Enter gives. A question unless another icon is given.
Answer ask(Platform& p, const QString& text, Answer byDefault, Icon icon = Icon::Question);
// Yes, No and Cancel.
Answer askYesNoCancel(Platform& p, const QString& text, Answer byDefault,
                      Icon icon = Icon::Question);

// Whether the user agrees to replace the taken file name path (an exclamation, No by default).
bool agreeToReplace(Platform& p, const QString& path);

// Where an answer's button stands among a box's buttons (1, 2 or 3, in the order Buttons
// names them): Ok and Yes first, No second, Cancel last.
constexpr int buttonPlace(Buttons buttons, Answer answer) {
    switch (answer) {
    case Answer::Ok:
    case Answer::Yes:
        return 1;
    case Answer::No:
        return 2;
    case Answer::Cancel:
        return buttons == Buttons::YesNoCancel ? 3 : 2;
    }
    return 1;
}

// Opens the help window; when it cannot, says why.
void showHelpOrSay(Platform& p, HelpCommand command, int context = 0,
                   const QString& keyword = QString());

} // namespace kestrin
