// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SearchInput.h"

#include "frame/MenuEnabling.h"
#include "frame/StatusBar.h"
#include "program/Program.h"
#include "search/Search.h"
#include "search/SearchDialog.h"

namespace kestrin::cli {

const char* SearchInput::menuItem() const {
    switch (kind) {
    case DataNameField:
        return "mnuSearchData";
    case IdField:
        return "mnuSearchID";
    case DateField:
        return "mnuSearchDate";
    case SizeField:
        return "mnuSearchSize";
    case CountField:
        return "mnuSearchAbout";
    default:
        return "mnuSearchFile";
    }
}

void SearchInput::enter(SearchDialog& dialog) const {
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(dialog.text1.size()); ++i)
        dialog.text1[size_t(i)] = texts[i];
    dialog.text2 = dialog.text3 = value;
    dialog.option = second ? 1 : 0;
    dialog.onOk();
    if (!dialog.ended())
        dialog.onCancel();
}

void SearchInput::run(Program& p) const {
    UpdateMenuState(p);
    if (!MenuItemEnabled(p, menuItem()))
        return;
    // The search command as the user runs it, the dialog filled in with this input; a
    // request the dialog takes goes to the search.
    ClearStatusHint(p);
    SearchRequest request;
    request.SearchMode = kind;
    SearchDialog dialog(p, request);
    dialog.load();
    enter(dialog);
    if (dialog.accepted())
        RunSearch(p, request);
}

} // namespace kestrin::cli
