// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Messages.h"

namespace kestrin {

namespace {

// Turns each kind of message into one Platform::messageBox call; the callers differ only in icon,
// buttons and default answer. The default is handed over as a button's place, so Answer::No in a
// Yes/No box becomes 2.
Answer show(Platform& p, const QString& text, Icon icon, Buttons buttons, Answer byDefault) {
    return p.messageBox({.text = text,
                         .icon = icon,
                         .buttons = buttons,
                         .defaultButton = buttonPlace(buttons, byDefault),
                         .title = {}});
}

} // namespace

void say(Platform& p, const QString& text) {
    show(p, text, Icon::None, Buttons::Ok, Answer::Ok);
}

void inform(Platform& p, const QString& text) {
    show(p, text, Icon::Information, Buttons::Ok, Answer::Ok);
}

void critical(Platform& p, const QString& text) {
    show(p, text, Icon::Critical, Buttons::Ok, Answer::Ok);
}

Answer ask(Platform& p, const QString& text, Answer byDefault, Icon icon) {
    return show(p, text, icon, Buttons::YesNo, byDefault);
}

Answer askYesNoCancel(Platform& p, const QString& text, Answer byDefault, Icon icon) {
    return show(p, text, icon, Buttons::YesNoCancel, byDefault);
}

// Only Yes gives true, so pressing Enter on the default No keeps the existing file.
bool agreeToReplace(Platform& p, const QString& path) {
    return ask(p, path + QStringLiteral("\nこのファイルはすでに存在します。\n\n上書きしますか？"),
               Answer::No, Icon::Exclamation) == Answer::Yes;
}

// A failed result carries the reason shown in the box; when help opens, no box appears.
void showHelpOrSay(Platform& p, HelpCommand command, int context, const QString& keyword) {
    if (const Result<> shown = p.showHelp(command, context, keyword); !shown)
        say(p, shown.message());
}

} // namespace kestrin
