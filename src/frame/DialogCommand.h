// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/StatusBar.h"
#include "program/Frame.h"
#include "program/Program.h"

namespace kestrin {

// A menu command that shows one dialog: the status hint cleared, the dialog's logic loaded
// and shown through the frame. What the dialog changes, its OK changes.
template <class Logic> void DialogCommand(Program& p) {
    ClearStatusHint(p);
    Logic dialog(p);
    dialog.load();
    p.frame().runDialog(dialog);
}

// The same for a dialog about the open data files (マーク変更, ダウンロードリスト作成): with
// none open the command does nothing.
template <class Logic> void DataFilesDialogCommand(Program& p) {
    if (p.forms.OpenDataCount <= 0)
        return;
    DialogCommand<Logic>(p);
}

} // namespace kestrin
