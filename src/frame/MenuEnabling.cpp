// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MenuEnabling.h"

#include "frame/StatusBar.h"
#include "frame/Toolbar.h"
#include "program/Program.h"

namespace kestrin {

// Decides which toolbar buttons and menu items are enabled and which hint a top menu shows. The
// window counts are reduced to two flags here, and the enabling queries read those flags, so this
// has to run after windows open or close. Buttons and menu items are sorted into groups
// separately, then answered from the flags or, for recent files, from the stored entries.
void UpdateMenuState(Program& p) {
    p.menu.anyData = p.forms.OpenDataCount > 0;
    p.menu.anyWindow = p.forms.OpenDataCount + p.forms.OpenResultCount > 0;
    // The counters are reset before the frame is told of the new state.
    if (!p.menu.anyWindow)
        ResetCounters(p);
    p.frame().menuStateChanged();
}

EnableGroup buttonGroup(int button) {
    if ((button >= 1 && button <= 6) || button == 27 || (button >= 33 && button <= 37))
        return EnableGroup::AnyWindow;
    if ((button >= 15 && button <= 21) || button == 29 || button == 30)
        return EnableGroup::AnyData;
    if (button >= 9 && button <= 13)
        return EnableGroup::Recent;
    return EnableGroup::Always;
}

bool ButtonEnabled(const Program& p, int button) {
    // The range is tested first because the number then indexes buttonCommandBuilt. A button whose
    // command is not built is disabled whatever its group.
    if (button < 0 || button >= kToolbarButtons || !p.menu.buttonCommandBuilt[size_t(button)])
        return false;
    switch (buttonGroup(button)) {
    case EnableGroup::AnyWindow:
        return p.menu.anyWindow;
    case EnableGroup::AnyData:
        return p.menu.anyData;
    case EnableGroup::Recent:
        // Buttons 9 to 13 stand for recent files 1 to 5, hence the 8. A button still bearing the
        // placeholder name for its place has no file behind it, so the names must be rebuilt
        // before this is asked.
        return p.menu.buttonNames[size_t(button)] != emptyRecentButtonName(button - 8);
    case EnableGroup::Always:
        break;
    }
    return true;
}

EnableGroup menuItemGroup(std::string_view item) {
    static constexpr std::string_view data[] = {"mnuSearchID",    "mnuSearchDate", "mnuSearchSize",
                                                "mnuSearchAbout", "mnuSearchData", "mnuSearchFile",
                                                "mnuOptMacro",    "mnuOptMark"};
    static constexpr std::string_view window[] = {
        "mnuFileClose", "mnuFileCloseAll", "mnuFileSave", "mnuFileSaveAs", "mnuFileSaveAll",
        "mnuEditCopy",  "mnuPrint",        "mnuSetLib",   "mnuWinCas",     "mnuWinHor",
        "mnuWinVer",    "mnuWinArr",       "mnuWinIcon"};
    for (std::string_view d : data)
        if (d == item)
            return EnableGroup::AnyData;
    for (std::string_view w : window)
        if (w == item)
            return EnableGroup::AnyWindow;
    // The length is checked before item[11] is read. "mnuFileOpen" alone has 11 characters and
    // stays always enabled.
    if (item.size() == 12 && item.substr(0, 11) == "mnuFileOpen" && item[11] >= '1' &&
        item[11] <= '5')
        return EnableGroup::Recent;
    return EnableGroup::Always;
}

bool MenuItemEnabled(const Program& p, std::string_view item) {
    switch (menuItemGroup(item)) {
    case EnableGroup::AnyWindow:
        return p.menu.anyWindow;
    case EnableGroup::AnyData:
        return p.menu.anyData;
    case EnableGroup::Recent:
        // The group guarantees a last character from 1 to 5, so "mnuFileOpen3" reads entry 2 and
        // the index stays within the five entries.
        return !p.settings.recent[size_t(item[11] - '1')].isEmpty();
    case EnableGroup::Always:
        break;
    }
    return true;
}

QString topMenuHint(int menu) {
    switch (menu) {
    case 0:
        return QStringLiteral("データファイルを開きます。");
    case 1:
        return QStringLiteral("反転表示されている文字をｸﾘｯﾌﾟﾎﾞｰﾄﾞに送ります。");
    case 2:
        return QStringLiteral("ツールバーの表示有無");
    case 3:
        return QStringLiteral("通信ログファイルからデータを追加＆更新＆消去します。");
    case 4:
        return QStringLiteral("ウィンドウを重ねて表示します。");
    case 5:
        return QStringLiteral("オンラインヘルプを表示します。");
    }
    return QString();
}

void ShowMenuHint(Program& p, int menu) {
    p.status.tipVisible = false;
    // A number outside 0 to 5 gives an empty text, which clears the hint.
    p.status.hint = topMenuHint(menu);
    p.frame().statusChanged();
}

} // namespace kestrin
