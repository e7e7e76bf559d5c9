// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: the table of every menu item, its caption, key and command, the
// menus built from it, and the table of the dialogs the commands open with the view that
// shows each.
#include "qt/views/MainWindow.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"
#include "frame/DialogCommand.h"
#include "frame/MenuEnabling.h"
#include "import/LogImport.h"
#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "prefs/FontCommands.h"
#include "prefs/NetAddDialog.h"
#include "prefs/OthersDialog.h"
#include "prefs/SoundDialog.h"
#include "prefs/ToolbarDialog.h"
#include "print/PrintCommands.h"
#include "print/PrintJob.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "qt/views/AboutDialog.h"
#include "qt/views/DirDialogView.h"
#include "qt/views/LibraryInfoDialogView.h"
#include "qt/views/MacroDialogView.h"
#include "qt/views/MarkDialogView.h"
#include "qt/views/NetAddDialogView.h"
#include "qt/views/OthersDialogView.h"
#include "qt/views/PrintFormView.h"
#include "qt/views/SearchDialogView.h"
#include "qt/views/SearchProgressView.h"
#include "qt/views/SoundDialogView.h"
#include "qt/views/ToolbarDialogView.h"
#include "qt/widgets/StatusBarWidget.h"
#include "qt/widgets/ToolbarWidget.h"
#include "qt/widgets/WindowArrange.h"
#include "search/Search.h"
#include "search/SearchDialog.h"
#include "search/SearchRun.h"

#include <QAction>
#include <QMenuBar>

#include <string_view>

namespace kestrin {

namespace {

using Kind = MenuEntry::Kind;

// Folds a key combination into the plain int that MenuEntry::shortcut holds, at compile time, so
// the table can stay constexpr. Ctrl+O, for example, is 0x04000000 | 0x4F = 0x0400004F, and
// buildMenus() hands that number to QKeySequence unchanged.
constexpr int keys(QKeyCombination k) {
    return k.toCombined();
}

// K is a template argument because MenuEntry::Command is a plain function pointer and cannot carry
// a captured index. Items count from 1 and the list from 0, so "mnuFileOpen3" runs openRecent<3>
// and reads recent[2].
template <int K> void openRecent(MainWindow&, Program& p) {
    // A copy, not a reference: the request keeps its text even if the list changes while the file
    // opens.
    const QString request = p.settings.recent[size_t(K - 1)];
    // The command can be run by name as well as from the menu, so an empty slot has to do nothing
    // here too.
    if (!request.isEmpty())
        OpenFiles(p, request);
}

// The key becomes the menu's object name; the caption includes its access key.
struct TopMenuEntry {
    const char* key;
    const char16_t* caption;
};

// The order must be that of TopMenu, since buildMenus() stores entry i in topMenus_[i] and
// topMenu() looks it up with int(menu). The array size is fixed by kTopMenuCount, so a forgotten
// entry would still compile, with a null key and caption.
constexpr TopMenuEntry kTopMenus[kTopMenuCount] = {
    {"mnuFile", u"ﾌｧｲﾙ(&F)"},  {"mnuEdit", u"編集(&E)"},  {"mnuSet", u"設定(&S)"},
    {"mnuOpt", u"ｵﾌﾟｼｮﾝ(&O)"}, {"mnuWin", u"ｳｨﾝﾄﾞｳ(&W)"}, {"mnuHelp", u"ﾍﾙﾌﾟ(&H)"},
};

} // namespace

// Row order is the order on screen within each top menu. The commands are lambdas without
// captures, which convert to function pointers; whatever they need arrives as w and p. As part of
// a static member's initializer they may use the window's private members, such as toolbar_ and
// updateActions(). Separator rows leave key, caption and command null, so code walking the table
// has to test the kind first.
constexpr MenuEntry MainWindow::kMenuTable[] = {
    {TopMenu::File, Kind::Item, "mnuFileOpen", u"開く(&O)...", keys(Qt::CTRL | Qt::Key_O),
     [](MainWindow&, Program& p) { OpenCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuFileClose", u"閉じる(&C)", 0,
     [](MainWindow&, Program& p) { CloseCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuFileCloseAll", u"すべて閉じる(&L)", 0,
     [](MainWindow&, Program& p) { CloseAllCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuFileSave", u"上書き保存(&S)", keys(Qt::CTRL | Qt::Key_S),
     [](MainWindow&, Program& p) { SaveCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuFileSaveAs", u"名前を付けて保存(&A)...", 0,
     [](MainWindow&, Program& p) { SaveAsCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuFileSaveAll", u"すべて保存(&V)", 0,
     [](MainWindow&, Program& p) { SaveAllCommand(p); }},
    {TopMenu::File, Kind::Separator},
    {TopMenu::File, Kind::Item, "mnuPrint", u"印刷(&P)...", keys(Qt::CTRL | Qt::Key_P),
     [](MainWindow&, Program& p) { PrintCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuPrintSet", u"プリンタの設定(&R)...", 0,
     [](MainWindow&, Program& p) { PrinterSetupCommand(p); }},
    {TopMenu::File, Kind::Item, "mnuPrintFont", u"印刷フォントの選択(&F)...", 0,
     [](MainWindow&, Program& p) { PrintFontCommand(p); }},
    {TopMenu::File, Kind::RecentSeparator},
    {TopMenu::File, Kind::Recent, "mnuFileOpen1", u"&1", 0, openRecent<1>},
    {TopMenu::File, Kind::Recent, "mnuFileOpen2", u"&2", 0, openRecent<2>},
    {TopMenu::File, Kind::Recent, "mnuFileOpen3", u"&3", 0, openRecent<3>},
    {TopMenu::File, Kind::Recent, "mnuFileOpen4", u"&4", 0, openRecent<4>},
    {TopMenu::File, Kind::Recent, "mnuFileOpen5", u"&5", 0, openRecent<5>},
    {TopMenu::File, Kind::Separator},
    {TopMenu::File, Kind::Item, "mnuExit", u"終了(&X)", 0,
     [](MainWindow& w, Program&) { w.close(); }},

    {TopMenu::Edit, Kind::Item, "mnuEditCopy", u"コピー(&C)", keys(Qt::CTRL | Qt::Key_C),
     [](MainWindow&, Program& p) { CopyCaretLine(p); }},
    {TopMenu::Edit, Kind::Separator},
    {TopMenu::Edit, Kind::Item, "mnuSearchID", u"ＩＤ検索(&I)...", keys(Qt::CTRL | Qt::Key_F1),
     [](MainWindow&, Program& p) { SubSearch(p, IdField); }},
    {TopMenu::Edit, Kind::Item, "mnuSearchDate", u"日付検索(&D)...", keys(Qt::CTRL | Qt::Key_F2),
     [](MainWindow&, Program& p) { SubSearch(p, DateField); }},
    {TopMenu::Edit, Kind::Item, "mnuSearchSize", u"サイズ検索(&S)...", keys(Qt::CTRL | Qt::Key_F3),
     [](MainWindow&, Program& p) { SubSearch(p, SizeField); }},
    {TopMenu::Edit, Kind::Item, "mnuSearchAbout", u"参照数検索(&A)...", keys(Qt::CTRL | Qt::Key_F4),
     [](MainWindow&, Program& p) { SubSearch(p, CountField); }},
    {TopMenu::Edit, Kind::Item, "mnuSearchData", u"データ名検索(&R)...",
     keys(Qt::CTRL | Qt::Key_F5), [](MainWindow&, Program& p) { SubSearch(p, DataNameField); }},
    {TopMenu::Edit, Kind::Item, "mnuSearchFile", u"ファイル名検索(&F)...",
     keys(Qt::CTRL | Qt::Key_F6), [](MainWindow&, Program& p) { SubSearch(p, FileNameField); }},

    {TopMenu::Settings, Kind::Check, "mnuSetToolC", u"ツールバー(&T)", 0,
     [](MainWindow& w, Program& p) {
         // The stored setting is flipped, and the action's own check mark is not consulted: run by
         // name, the command gets no click that would have toggled the mark first.
         p.settings.toolbarVisible = !p.settings.toolbarVisible;
         // The widget follows the setting just changed, so the two cannot drift apart.
         w.toolbar_->setVisible(p.settings.toolbarVisible);
         // Comes last, so that the actions are updated from the new value.
         w.updateActions();
     }},
    {TopMenu::Settings, Kind::Check, "mnuSetStatasC", u"ステータスバー(&S)", 0,
     [](MainWindow& w, Program& p) {
         // Same order as for the toolbar: setting, widget, then actions.
         p.settings.statusBarVisible = !p.settings.statusBarVisible;
         w.status_->setVisible(p.settings.statusBarVisible);
         w.updateActions();
     }},
    {TopMenu::Settings, Kind::Check, "mnuSetWavC", u"サウンド(&W)", 0,
     [](MainWindow& w, Program& p) {
         // No widget of the window depends on this one, so only the setting and the actions
         // change.
         p.settings.soundOn = !p.settings.soundOn;
         w.updateActions();
     }},
    {TopMenu::Settings, Kind::Separator},
    {TopMenu::Settings, Kind::Item, "mnuSetTool", u"ツールバー(&T)...", 0,
     [](MainWindow&, Program& p) { DialogCommand<ToolbarDialog>(p); }},
    {TopMenu::Settings, Kind::Item, "mnuSetWav", u"サウンド(&W)...", 0,
     [](MainWindow&, Program& p) { DialogCommand<SoundDialog>(p); }},
    {TopMenu::Settings, Kind::Item, "mnuSetFont", u"フォント(&F)...", 0,
     [](MainWindow&, Program& p) { SetFontCommand(p); }},
    {TopMenu::Settings, Kind::Item, "mnuSetOther", u"その他の設定(&O)...", 0,
     [](MainWindow&, Program& p) { DialogCommand<OthersDialog>(p); }},
    {TopMenu::Settings, Kind::Separator},
    {TopMenu::Settings, Kind::Item, "mnuSetNet", u"使用ネット追加(&N)", 0,
     [](MainWindow&, Program& p) { NetAddCommand(p); }},
    {TopMenu::Settings, Kind::Item, "mnuSetLib", u"ライブラリ情報変更(&L)", 0,
     [](MainWindow&, Program& p) { LibraryInfoCommand(p); }},

    {TopMenu::Options, Kind::Item, "mnuOptLog", u"データ追加＆更新(&A)", keys(Qt::CTRL | Qt::Key_A),
     [](MainWindow&, Program& p) { LogImportCommand(p); }},
    {TopMenu::Options, Kind::Item, "mnuOptMacro", u"ダウンロードリスト作成(&D)",
     keys(Qt::CTRL | Qt::Key_D),
     [](MainWindow&, Program& p) { DataFilesDialogCommand<MacroDialog>(p); }},
    {TopMenu::Options, Kind::Item, "mnuOptMark", u"マーク変更(&C)", 0,
     [](MainWindow&, Program& p) { DataFilesDialogCommand<MarkDialog>(p); }},
    {TopMenu::Options, Kind::Separator},
    {TopMenu::Options, Kind::Item, "mnuOptYui", u"データ変更(ゆいNETの999)(&Y)", 0,
     [](MainWindow&, Program& p) { YuiConvertCommand(p); }},
    {TopMenu::Options, Kind::Item, "mnuOptPack", u"データ変更(PACK13000)(&P)", 0,
     [](MainWindow&, Program& p) { PackConvertCommand(p); }},

    {TopMenu::Window, Kind::Item, "mnuWinCas", u"重ねて表示(&C)", keys(Qt::SHIFT | Qt::Key_F5),
     [](MainWindow& w, Program&) { cascadeWindows(w.mdi_); }},
    {TopMenu::Window, Kind::Item, "mnuWinHor", u"上下に並べて表示(&T)",
     keys(Qt::SHIFT | Qt::Key_F6), [](MainWindow& w, Program&) { tileOneAboveAnother(w.mdi_); }},
    {TopMenu::Window, Kind::Item, "mnuWinVer", u"左右に並べて表示(&V)", 0,
     [](MainWindow& w, Program&) { tileSideBySide(w.mdi_); }},
    {TopMenu::Window, Kind::Item, "mnuWinArr", u"アイコンの整列(&A)", 0,
     [](MainWindow& w, Program&) { arrangeIcons(w.mdi_); }},
    {TopMenu::Window, Kind::Item, "mnuWinIcon", u"すべてアイコン化(&I)", 0,
     [](MainWindow& w, Program&) { minimiseAll(w.mdi_); }},
    {TopMenu::Window, Kind::WindowListSeparator},

    {TopMenu::Help, Kind::Item, "mnuHelpTop", u"目次(&C)", keys(QKeyCombination(Qt::Key_F1)),
     [](MainWindow&, Program& p) { showHelpOrSay(p.platform, HelpCommand::Contents); }},
    {TopMenu::Help, Kind::Item, "mnuHelpSearch", u"キーワードで検索(&S)...",
     keys(Qt::SHIFT | Qt::Key_F1),
     [](MainWindow&, Program& p) { showHelpOrSay(p.platform, HelpCommand::Keyword); }},
    {TopMenu::Help, Kind::Item, "mnuHelpHelp", u"ヘルプの使い方(&H)", 0,
     [](MainWindow&, Program& p) { showHelpOrSay(p.platform, HelpCommand::HelpOnHelp); }},
    {TopMenu::Help, Kind::Separator},
    {TopMenu::Help, Kind::Item, "mnuHelpAbout", u"バージョン情報(&A)...",
     keys(QKeyCombination(Qt::Key_F2)), [](MainWindow& w, Program& p) { showAboutBox(p, &w); }},
};

// The header declares the table without a bound, so its size is known only after the definition
// above; this line cannot move before it or into the class.
constexpr std::size_t MainWindow::kMenuTableSize = std::size(MainWindow::kMenuTable);

// Evaluated by the compiler for the assertion in menuTable(). It fails on an item row lacking a
// key, caption or command, and also when the number of Recent rows differs from the length of the
// recent list.
consteval bool MainWindow::everyItemHasCommand() {
    int recent = 0;
    for (const MenuEntry& e : kMenuTable) {
        // Separators have null fields by design and would fail the test below.
        if (e.isSeparator())
            continue;
        // buildMenus() makes a std::string from the key and calls through the command pointer
        // without testing either for null; this check is what allows that.
        if (!e.key || !e.caption || !e.command)
            return false;
        // The comparison adds 1 for a Recent row and 0 for another kind.
        recent += e.kind == Kind::Recent;
    }
    // The table has five Recent rows, so changing Settings::kRecent alone stops the build until
    // rows are added or removed to match.
    return recent == Settings::kRecent;
}

// Compares every pair of rows once. A repeated key would make the later row replace the earlier
// one in items_, while both actions stayed in the menus and ran the later row's command.
consteval bool MainWindow::everyKeyOnce() {
    // Null keys belong to separators and are skipped before a string_view is made, which must not
    // be built from a null pointer. The string_view is needed because == on two const char*
    // compares addresses, not text.
    for (std::size_t i = 0; i < kMenuTableSize; ++i)
        for (std::size_t j = i + 1; j < kMenuTableSize; ++j)
            if (kMenuTable[i].key && kMenuTable[j].key &&
                std::string_view(kMenuTable[i].key) == kMenuTable[j].key)
                return false;
    return true;
}

// The assertions stand here because a member function can reach the private checks and the table
// is complete at this point. They are tested when the file is compiled, whether or not the
// function is ever called.
std::span<const MenuEntry> MainWindow::menuTable() {
    static_assert(everyItemHasCommand(), "every menu item needs its key, caption and command");
    static_assert(everyKeyOnce(), "a menu item's key stands in the table once");
    // Help has the value 5, so the count must be 6. A menu inserted before Help makes the
    // assertion fail until kTopMenuCount, and with it the size of kTopMenus, is raised.
    static_assert(kTopMenuCount == int(TopMenu::Help) + 1);
    return {kMenuTable, kMenuTableSize};
}

// Works in two passes: the top menus first, because each table row is added to the menu its row
// names, then the rows in table order. Along the way it fills items_, which finds an item by its
// name, and keeps the two special separators. It is meant to run once per window; a second run
// would append a second set of menus.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    for (int i = 0; i < kTopMenuCount; ++i) {
        topMenus_[i] = bar->addMenu(QString::fromUtf16(kTopMenus[i].caption));
        topMenus_[i]->setObjectName(QString::fromLatin1(kTopMenus[i].key));
        // The index is captured by value, as i is gone when the menu opens. Passing this as the
        // context ends the connection together with the window.
        connect(topMenus_[i], &QMenu::aboutToShow, this, [this, i] {
            ShowMenuHint(p_, i);
            // The list of open windows is rebuilt just before the Window menu appears, so it need
            // not be kept current while the menu is closed.
            if (TopMenu(i) == TopMenu::Window)
                rebuildWindowList();
        });
    }

    for (const MenuEntry& e : menuTable()) {
        QMenu* m = topMenu(e.menu);
        // The separator cases use continue, which goes on to the next row of the loop; the item
        // cases use break, which only leaves the switch and reaches the code below. There is no
        // default, so a compiler that warns about unhandled enumerators can point here when a Kind
        // is added.
        switch (e.kind) {
        case Kind::Separator:
            m->addSeparator();
            continue;
        case Kind::RecentSeparator:
            // Kept because this separator is shown and hidden together with the recent files.
            recentSeparator_ = m->addSeparator();
            continue;
        case Kind::WindowListSeparator:
            windowListSeparator_ = m->addSeparator();
            // Hidden at first: no window is listed below it yet.
            windowListSeparator_->setVisible(false);
            continue;
        case Kind::Item:
        case Kind::Check:
        case Kind::Recent:
            break;
        }
        // A string of its own, used both as the key in items_ and as the lambda's captured copy.
        const std::string key = e.key;
        QAction* a = m->addAction(QString::fromUtf16(e.caption));
        a->setObjectName(QString::fromLatin1(e.key));
        // 0 stands for no shortcut, so the action is then left without one.
        if (e.shortcut)
            a->setShortcut(QKeySequence(e.shortcut));
        a->setCheckable(e.kind == Kind::Check);
        a->setVisible(e.kind != Kind::Recent);
        // The click goes through runCommand() by name instead of calling the table's command
        // directly, so that a command put in by setCommand() is the one the menu runs.
        connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
        const MenuEntry::Command command = e.command;
        // Binds this window and its program to the bare function pointer, giving the
        // std::function<void()> that Item stores. The action itself is owned by its menu; items_
        // only points to it.
        items_[key] = {a, [this, command] { command(*this, p_); }};
    }
}

namespace {

// Shows d through View when it is a Logic.
template <class Logic, class View> bool showAs(MainWindow& w, Program& p, DialogLogic& d) {
    // The pointer form of dynamic_cast yields null for another type. False therefore means "not
    // this dialog, try the next entry", and true means it was dealt with, not that the user
    // pressed OK.
    auto* logic = dynamic_cast<Logic*>(&d);
    if (!logic)
        return false;
    // The user's answer is not passed on from here.
    runDialogView<View>(p, *logic, &w);
    return true;
}

// The library information dialog of the desktop program can add a net on the spot.
bool showLibraryInfo(MainWindow& w, Program& p, DialogLogic& d) {
    auto* dialog = dynamic_cast<LibraryInfoDialog*>(&d);
    if (!dialog)
        return false;
    // Both members are set before the view runs, so the view finds them in place from its start.
    // The callback holds p by reference, so the program must outlive the dialog logic.
    dialog->addNetEnabled = true;
    dialog->netAddDialog = [&p] { ShowNetAddDialog(p); };
    runDialogView<LibraryInfoDialogView>(p, *dialog, &w);
    return true;
}

// A printing job that could not start has ended already: no form is shown for it.
bool showPrintForm(MainWindow& w, Program& p, DialogLogic& d) {
    auto* job = dynamic_cast<PrintJob*>(&d);
    if (!job)
        return false;
    // True is returned for an ended job as well; otherwise runDialog() would report that it has no
    // view for it.
    if (!job->ended())
        runDialogView<PrintFormView>(p, *job, &w);
    return true;
}

using DialogShower = bool (*)(MainWindow&, Program&, DialogLogic&);

// Every dialog and modal form of the program and how it is shown.
constexpr DialogShower kDialogViews[] = {
    showAs<MarkDialog, MarkDialogView>,
    showAs<MacroDialog, MacroDialogView>,
    showAs<DirDialog, DirDialogView>,
    showLibraryInfo,
    showAs<OthersDialog, OthersDialogView>,
    showAs<ToolbarDialog, ToolbarDialogView>,
    showAs<SoundDialog, SoundDialogView>,
    showAs<NetAddDialog, NetAddDialogView>,
    showAs<SearchDialog, SearchDialogView>,
    showAs<SearchRun, SearchProgressView>,
    showPrintForm,
};

} // namespace

// Tries the entries in order and stops at the first that accepts the dialog; false means that none
// did. A new dialog needs an entry in kDialogViews. Since dynamic_cast also matches base classes,
// a dialog derived from another listed one would have to stand before it.
bool MainWindow::runDialog(DialogLogic& dialog) {
    for (DialogShower show : kDialogViews)
        if (show(*this, p_, dialog))
            return true;
    return false;
}

} // namespace kestrin
