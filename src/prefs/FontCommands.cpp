// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/FontCommands.h"

#include "catalogue/CatalogueWindow.h"
#include "frame/StatusBar.h"
#include "prefs/SettingsIO.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Text.h"

#include <algorithm>

namespace kestrin {

namespace {

void chooseFont(Program& p, bool print) {
    ClearStatusHint(p);
    FontSetting& font = print ? p.settings.PrintFont : p.settings.ChildFont;
    FontDialogRequest request;
    request.font = font;
    request.helpContext = print ? 3 : 7;
    request.printerFonts = print;
    const FontDialogResult chosen = p.platform.fontDialog(request);
    if (chosen.outcome == DialogOutcome::Cancelled)
        return;
    if (chosen.outcome == DialogOutcome::Error) {
        say(p.platform, chosen.error);
        return;
    }
    QString error;
    {
        WaitCursor wait(p.platform);
        font = chosen.font;
        font.size = std::clamp(font.size, FontSetting::kMinSize, FontSetting::kMaxSize);
        error = WriteFontSettings(p, print).message();
        if (!print)
            ApplyDisplayFont(p);
    }
    p.showPendingError(error);
}

} // namespace

void SetFontCommand(Program& p) {
    chooseFont(p, false);
}

void PrintFontCommand(Program& p) {
    chooseFont(p, true);
}

void ApplyDisplayFont(Program& p) {
    for (int form = -FormTable::kMaxResults; form <= FormTable::kMaxData; ++form) {
        if (form == 0 || !p.forms[form].inUse())
            continue;
        // The window measures the new font, lays its rows out again (moving a caret that no
        // longer fits) and repaints them.
        p.withForm(form, [&] { RedrawCatalogue(p); });
    }
    // The caret counter takes the display colour; the caret may have moved under it.
    if (FormTable::validForm(p.CurrentForm) && p.forms[p.CurrentForm].inUse())
        PosXY(p, p.CurrentForm);
    p.frame().statusChanged();
}

} // namespace kestrin
