// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Search.h"

#include "catalogue/CatalogueWindow.h"
#include "frame/MenuEnabling.h"
#include "frame/StatusBar.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "search/SearchDialog.h"
#include "search/SearchRun.h"

namespace kestrin {

// Takes a search from its dialog through the run to its result windows. The dialog fills in the
// same SearchRequest that RunSearch() then receives, and a dialog that is not accepted ends the
// command there. The results are picked up afterwards from the slots in Program::forms whose
// caption starts with "_/".
void SubSearch(Program& p, int kind) {
    ClearStatusHint(p);
    SearchRequest request;
    request.SearchMode = kind;
    SearchDialog dialog(p, request);
    dialog.load();
    p.frame().runDialog(dialog);
    if (!dialog.accepted())
        return;
    RunSearch(p, request);
}

void RunSearch(Program& p, const SearchRequest& request) {
    SearchRun run(p, request);
    p.frame().setMainWindowVisible(false);
    run.load();
    p.frame().runDialog(run);
    // A frame that does not step the run itself leaves it to run to its end here.
    run.runToEnd();
    // Shown again before the result windows are created and before any hint or message about the
    // outcome.
    p.frame().setMainWindowVisible(true);
    OpenResultWindows(p);
    // A search without hits opens no window; without its end sound it would leave no trace.
    if (run.reachedEnd() && run.hits == 0 && !run.endSoundPlayed())
        ShowStatusHint(p, QStringLiteral("該当するデータはありませんでした。"));
    if (run.hitsKept() && run.dropped() > 0)
        inform(p.platform, QStringLiteral("10000行を超えるため、") +
                               QString::number(run.dropped()) +
                               QStringLiteral("個の検索結果を表示できませんでした。"));
}

void OpenResultWindows(Program& p) {
    bool opened = false;
    // Result slots have negative numbers, from -kMaxResults up to -1. Giving a slot its final
    // caption removes the "_/" mark, so a later call does not open it again.
    for (int r = -FormTable::kMaxResults; r <= -1; ++r) {
        FormSlot& s = p.forms[r];
        if (!s.caption.startsWith(QStringLiteral("_/")))
            continue;
        p.CurrentForm = r;
        s.caption = p.nets.name(s.net) + QStringLiteral(" [検索結果]");
        s.columnCaption = p.nets[s.net].columnCaption;
        s.topEntry = 1;
        s.caretRow = 0;
        if (!CreateCatalogueWindowOrSay(p, r)) {
            // A slot whose window could not be created is given back and the open count lowered,
            // but not below zero; the loop then goes on with the other slots.
            p.frame().destroyCatalogueWindow(r);
            p.forms.freeSlot(r);
            if (p.forms.OpenResultCount > 0)
                --p.forms.OpenResultCount;
            continue;
        }
        s.changed = true;
        RedrawCatalogue(p);
        p.frame().catalogueChanged(r);
        opened = true;
    }
    if (opened) {
        UpdateMenuState(p);
        PosXY(p, p.CurrentForm);
        ShowMarkCounters(p, p.CurrentForm);
    }
}

} // namespace kestrin
