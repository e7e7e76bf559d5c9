/*
 * Runs the main frame: menus, toolbar, the area of catalogue windows and the status bar. Menu
 * items, shortcuts and toolbar buttons meet in runCommand, which finds the item by name in items_
 * and runs its command if it is enabled. The Program holds the shared state; methods such as
 * menuStateChanged and catalogueChanged bring the widgets in line with it. windows_ maps a form
 * number to its sub window, from createCatalogueWindow until destroyCatalogueWindow. Geometry is
 * kept in twips in the Program and turned into pixels at 15 to 1.
 */
#include "qt/MainWindow.h"

#include "app/Startup.h"
#include "catalogue/CatalogueWindow.h"
#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"
#include "frame/MenuEnabling.h"
#include "frame/StatusBar.h"
#include "frame/Toolbar.h"
#include "import/LogImport.h"
#include "marks/DirDialog.h"
#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "platform/Files.h"
#include "prefs/FontCommands.h"
#include "prefs/NetAddDialog.h"
#include "prefs/OthersDialog.h"
#include "prefs/SoundDialog.h"
#include "prefs/ToolbarDialog.h"
#include "print/PrintCommands.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "qt/AboutDialog.h"
#include "qt/CatalogueView.h"
#include "qt/DirDialogView.h"
#include "qt/FileDrop.h"
#include "qt/LibraryInfoDialogView.h"
#include "qt/MacroDialogView.h"
#include "qt/MarkDialogView.h"
#include "qt/NetAddDialogView.h"
#include "qt/OthersDialogView.h"
#include "qt/PrintFormView.h"
#include "qt/QtPlatform.h"
#include "qt/ScreenPlacement.h"
#include "qt/SearchDialogView.h"
#include "qt/SearchProgressView.h"
#include "qt/SoundDialogView.h"
#include "qt/StatusBarWidget.h"
#include "qt/ToolbarDialogView.h"
#include "qt/ToolbarWidget.h"
#include "qt/WindowArrange.h"
#include "search/Search.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include <QVBoxLayout>
#include <utility>

namespace kestrin {

namespace {

constexpr int kTwips = 15; // twips per logical pixel

// The items whose commands this window runs itself; the others are given theirs through
// setCommand as they are built.
const char* const kTopMenuNames[6] = {"mnuFile", "mnuEdit", "mnuSet",
                                      "mnuOpt",  "mnuWin",  "mnuHelp"};

// k counts from 1, so list entry k - 1 belongs to item k: entry 0 is "mnuFileOpen1", the command
// of toolbar button 9.
std::string recentItem(int k) {
    return "mnuFileOpen" + std::to_string(k);
}

} // namespace

// The widgets are made before the commands are wired, since setCommand ends in updateActions,
// which uses toolbar_. The Program is held by reference and must outlive the window, as the
// destructor still calls it.
MainWindow::MainWindow(Program& p, QWidget* parent) : QMainWindow(parent), p_(p) {
    setWindowTitle(QStringLiteral("Kestrin"));
    setWindowIcon(programIcon());
    setAcceptDrops(true);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new ToolbarWidget(p_, centre);
    mdi_ = new QMdiArea(centre);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    status_ = new StatusBarWidget(p_, centre);
    layout->addWidget(toolbar_);
    layout->addWidget(mdi_, 1);
    layout->addWidget(status_);
    setCentralWidget(centre);
    // Without tracking, Qt reports mouse moves just while a button is down, and eventFilter could
    // not clear the hint as the mouse passes over the area. The filter on the viewport sees those
    // moves, the one on mdi_ the resizes.
    mdi_->viewport()->setMouseTracking(true);
    mdi_->viewport()->installEventFilter(this);
    mdi_->installEventFilter(this);

    connect(toolbar_, &ToolbarWidget::commandRequested, this, &MainWindow::runButton);
    // Qt passes null when no sub window is active; the current form is then left as it is.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub)
            return;
        // Finds the form by its window pointer. A form no longer in use is passed over, so that
        // activating a window on its way out does not make its form current.
        for (const auto& [form, w] : windows_)
            if (w == sub && p_.forms[form].inUse()) {
                CatalogueFocused(p_, form);
                return;
            }
    });

    buildMenus();
    wireCommands();
    resize(9600 / kTwips, 6000 / kTwips);
    updateActions();
}

// Takes this frame away from the Program, so that no later notification goes to a destroyed
// window.
MainWindow::~MainWindow() {
    p_.setFrame(nullptr);
}

QIcon MainWindow::programIcon() {
    // Every catalogue window carries it: the pictures are read once per data folder. Kept
    // to the end of the process, past the application object it must not outlive.
    static QString loadedFrom;
    static QIcon* icon = nullptr;
    const QString folder = files::installDataFolder() + QStringLiteral("pictures/");
    // The folder is compared on each call: a changed data folder loads a new set, and otherwise
    // the icon already read is used.
    if (!icon || folder != loadedFrom) {
        auto* fresh = new QIcon;
        for (int size : {16, 32, 48, 256})
            fresh->addFile(folder + QStringLiteral("kestrin-%1.png").arg(size), QSize(size, size));
        icon = fresh; // an icon read before stays alive: windows may still share its pictures
        loadedFrom = folder;
    }
    return *icon;
}

// Enters the item in items_ and sends its trigger, by click or shortcut, to runCommand. The
// handler captures the name and not the command, so a command set or replaced later takes effect
// without a new connection.
QAction* MainWindow::addItem(QMenu* menu, const std::string& name, const QString& caption,
                             const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromStdString(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    items_[name].action = a;
    connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    return a;
}

// Builds the menus in the order of kTopMenuNames. The positions are used as plain numbers, such as
// 4 for the window menu in rebuildWindowList, so a new menu in between would shift them. Items get
// no command here; wireCommands supplies it under the same name.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    const QString captions[6] = {QStringLiteral("ﾌｧｲﾙ(&F)"),   QStringLiteral("編集(&E)"),
                                 QStringLiteral("設定(&S)"),   QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"),
                                 QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"), QStringLiteral("ﾍﾙﾌﾟ(&H)")};
    for (int i = 0; i < 6; ++i) {
        topMenus_[i] = bar->addMenu(captions[i]);
        topMenus_[i]->setObjectName(QString::fromLatin1(kTopMenuNames[i]));
        // The window list is rebuilt as its menu opens, so windows opened, closed or renamed in
        // the meantime need no menu update of their own.
        connect(topMenus_[i], &QMenu::aboutToShow, this, [this, i] {
            ShowMenuHint(p_, i);
            if (i == 4)
                rebuildWindowList();
        });
    }

    QMenu* m = topMenus_[0];
    addItem(m, "mnuFileOpen", QStringLiteral("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(m, "mnuFileClose", QStringLiteral("閉じる(&C)"));
    addItem(m, "mnuFileCloseAll", QStringLiteral("すべて閉じる(&L)"));
    addItem(m, "mnuFileSave", QStringLiteral("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(m, "mnuFileSaveAs", QStringLiteral("名前を付けて保存(&A)..."));
    addItem(m, "mnuFileSaveAll", QStringLiteral("すべて保存(&V)"));
    m->addSeparator();
    addItem(m, "mnuPrint", QStringLiteral("印刷(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    addItem(m, "mnuPrintSet", QStringLiteral("プリンタの設定(&R)..."));
    addItem(m, "mnuPrintFont", QStringLiteral("印刷フォントの選択(&F)..."));
    recentSeparator_ = m->addSeparator();
    // The recent items are made once and hidden; rebuildRecentItems changes their captions and
    // visibility later, so they keep their place between the two separators.
    for (int k = 1; k <= Settings::kRecent; ++k)
        addItem(m, recentItem(k), QStringLiteral("&%1").arg(k))->setVisible(false);
    m->addSeparator();
    addItem(m, "mnuExit", QStringLiteral("終了(&X)"));

    m = topMenus_[1];
    addItem(m, "mnuEditCopy", QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C));
    m->addSeparator();
    addItem(m, "mnuSearchID", QStringLiteral("ＩＤ検索(&I)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F1));
    addItem(m, "mnuSearchDate", QStringLiteral("日付検索(&D)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F2));
    addItem(m, "mnuSearchSize", QStringLiteral("サイズ検索(&S)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F3));
    addItem(m, "mnuSearchAbout", QStringLiteral("参照数検索(&A)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F4));
    addItem(m, "mnuSearchData", QStringLiteral("データ名検索(&R)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F5));
    addItem(m, "mnuSearchFile", QStringLiteral("ファイル名検索(&F)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F6));

    m = topMenus_[2];
    // A checkable item flips its own mark on a click. updateActions then sets the mark from the
    // settings, which hold the state that counts.
    addItem(m, "mnuSetToolC", QStringLiteral("ツールバー(&T)"))->setCheckable(true);
    addItem(m, "mnuSetStatasC", QStringLiteral("ステータスバー(&S)"))->setCheckable(true);
    addItem(m, "mnuSetWavC", QStringLiteral("サウンド(&W)"))->setCheckable(true);
    m->addSeparator();
    addItem(m, "mnuSetTool", QStringLiteral("ツールバー(&T)..."));
    addItem(m, "mnuSetWav", QStringLiteral("サウンド(&W)..."));
    addItem(m, "mnuSetFont", QStringLiteral("フォント(&F)..."));
    addItem(m, "mnuSetOther", QStringLiteral("その他の設定(&O)..."));
    m->addSeparator();
    addItem(m, "mnuSetNet", QStringLiteral("使用ネット追加(&N)"));
    addItem(m, "mnuSetLib", QStringLiteral("ライブラリ情報変更(&L)"));

    m = topMenus_[3];
    addItem(m, "mnuOptLog", QStringLiteral("データ追加＆更新(&A)"),
            QKeySequence(Qt::CTRL | Qt::Key_A));
    addItem(m, "mnuOptMacro", QStringLiteral("ダウンロードリスト作成(&D)"),
            QKeySequence(Qt::CTRL | Qt::Key_D));
    addItem(m, "mnuOptMark", QStringLiteral("マーク変更(&C)"));
    m->addSeparator();
    addItem(m, "mnuOptYui", QStringLiteral("データ変更(ゆいNETの999)(&Y)"));
    addItem(m, "mnuOptPack", QStringLiteral("データ変更(PACK13000)(&P)"));

    m = topMenus_[4];
    addItem(m, "mnuWinCas", QStringLiteral("重ねて表示(&C)"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    addItem(m, "mnuWinHor", QStringLiteral("上下に並べて表示(&T)"),
            QKeySequence(Qt::SHIFT | Qt::Key_F6));
    addItem(m, "mnuWinVer", QStringLiteral("左右に並べて表示(&V)"));
    addItem(m, "mnuWinArr", QStringLiteral("アイコンの整列(&A)"));
    addItem(m, "mnuWinIcon", QStringLiteral("すべてアイコン化(&I)"));
    // Has to stay the last fixed item of this menu: rebuildWindowList removes whatever follows it.
    windowListSeparator_ = m->addSeparator();
    windowListSeparator_->setVisible(false);

    m = topMenus_[5];
    addItem(m, "mnuHelpTop", QStringLiteral("目次(&C)"), QKeySequence(Qt::Key_F1));
    addItem(m, "mnuHelpSearch", QStringLiteral("キーワードで検索(&S)..."),
            QKeySequence(Qt::SHIFT | Qt::Key_F1));
    addItem(m, "mnuHelpHelp", QStringLiteral("ヘルプの使い方(&H)"));
    m->addSeparator();
    addItem(m, "mnuHelpAbout", QStringLiteral("バージョン情報(&A)..."), QKeySequence(Qt::Key_F2));
}

// Gives the items their commands. The names must match those in buildMenus and kButtons exactly: a
// misspelt one would make a separate entry without a menu action, and the real item would stay
// disabled. The lambdas borrow the Program or this window and own neither.
void MainWindow::wireCommands() {
    Program& p = p_;
    setCommand("mnuFileOpen", [&p] { OpenCommand(p); });
    setCommand("mnuFileClose", [&p] { CloseCommand(p); });
    setCommand("mnuFileCloseAll", [&p] { CloseAllCommand(p); });
    setCommand("mnuFileSave", [&p] { SaveCommand(p); });
    setCommand("mnuFileSaveAs", [&p] { SaveAsCommand(p); });
    setCommand("mnuFileSaveAll", [&p] { SaveAllCommand(p); });
    for (int k = 1; k <= Settings::kRecent; ++k)
        setCommand(recentItem(k), [&p, k] {
            // Taken as a copy, so the request stays whole even if the recent list changes while
            // the files are opened.
            const QString request = p.settings.recent[size_t(k - 1)];
            if (!request.isEmpty())
                OpenFiles(p, request);
        });
    setCommand("mnuPrint", [&p] { PrintCommand(p); });
    setCommand("mnuPrintSet", [&p] { PrinterSetupCommand(p); });
    setCommand("mnuPrintFont", [&p] { PrintFontCommand(p); });
    // Goes through closeEvent, so that this item and the window's close box share one shutdown and
    // the same chance to cancel it.
    setCommand("mnuExit", [this] { close(); });
    setCommand("mnuEditCopy", [&p] { CopyCaretLine(p); });

    // The setting is flipped first and the widget follows it; updateActions then brings the check
    // mark in line.
    setCommand("mnuSetToolC", [this] {
        p_.settings.toolbarVisible = !p_.settings.toolbarVisible;
        toolbar_->setVisible(p_.settings.toolbarVisible);
        updateActions();
    });
    setCommand("mnuSetStatasC", [this] {
        p_.settings.statusBarVisible = !p_.settings.statusBarVisible;
        status_->setVisible(p_.settings.statusBarVisible);
        updateActions();
    });
    setCommand("mnuSetWavC", [this] {
        p_.settings.soundOn = !p_.settings.soundOn;
        updateActions();
    });
    setCommand("mnuSetTool", [&p] { ToolbarSettingsCommand(p); });
    setCommand("mnuSetWav", [&p] { SoundSettingsCommand(p); });
    setCommand("mnuSetOther", [&p] { OtherSettingsCommand(p); });
    setCommand("mnuSetNet", [&p] { NetAddCommand(p); });
    setCommand("mnuSetFont", [&p] { SetFontCommand(p); });
    setCommand("mnuSetLib", [&p] { LibraryInfoCommand(p); });
    setCommand("mnuOptLog", [&p] { LogImportCommand(p); });
    setCommand("mnuOptMacro", [&p] { DownloadListCommand(p); });
    setCommand("mnuOptMark", [&p] { MarkChangeCommand(p); });
    setCommand("mnuOptYui", [&p] { YuiConvertCommand(p); });
    setCommand("mnuOptPack", [&p] { PackConvertCommand(p); });
    setCommand("mnuSearchData", [&p] { SubSearch(p, DataNameField); });
    setCommand("mnuSearchID", [&p] { SubSearch(p, IdField); });
    setCommand("mnuSearchDate", [&p] { SubSearch(p, DateField); });
    setCommand("mnuSearchSize", [&p] { SubSearch(p, SizeField); });
    setCommand("mnuSearchAbout", [&p] { SubSearch(p, CountField); });
    setCommand("mnuSearchFile", [&p] { SubSearch(p, FileNameField); });

    setCommand("mnuWinCas", [this] { cascadeWindows(mdi_); });
    setCommand("mnuWinHor", [this] { tileOneAboveAnother(mdi_); });
    setCommand("mnuWinVer", [this] { tileSideBySide(mdi_); });
    setCommand("mnuWinArr", [this] { arrangeIcons(mdi_); });
    setCommand("mnuWinIcon", [this] { minimiseAll(mdi_); });

    setCommand("mnuHelpTop", [this] { showHelpOrSay(p_.platform, HelpCommand::Contents); });
    setCommand("mnuHelpSearch", [this] { showHelpOrSay(p_.platform, HelpCommand::Keyword); });
    setCommand("mnuHelpHelp", [this] { showHelpOrSay(p_.platform, HelpCommand::HelpOnHelp); });
    setCommand("mnuHelpAbout", [this] { showAboutBox(p_, this); });
}

// An item without a command is disabled, so the actions are worked out again after each
// assignment. A second call for the same item replaces its command.
void MainWindow::setCommand(const std::string& item, std::function<void()> command) {
    items_[item].command = std::move(command);
    updateActions();
}

// Uses find, as operator[] would add an empty entry for an unknown name. Such a name gives null,
// which updateActions tests for.
QAction* MainWindow::action(const std::string& item) const {
    auto it = items_.find(item);
    return it == items_.end() ? nullptr : it->second.action;
}

// The common way from a click, shortcut or toolbar button to a command. An unknown name, an item
// without a command and a disabled action are ignored, so a toolbar button cannot run what its
// menu item refuses.
void MainWindow::runCommand(const std::string& item) {
    auto it = items_.find(item);
    if (it == items_.end() || !it->second.command)
        return;
    QAction* a = it->second.action;
    if (a && !a->isEnabled())
        return;
    // Cleared before the command runs, so that the old hint does not stay up behind a dialog the
    // command opens.
    ClearStatusHint(p_);
    // The command may close this window or rebuild the menus: run a copy.
    std::function<void()> command = it->second.command;
    command();
}

void MainWindow::runButton(int button) {
    if (button < 0 || button >= kToolbarButtons)
        return;
    runCommand(toolbarButtonCommand(button));
}

// Brings menus, toolbar and check marks in line with the Program. An item is enabled when the top
// menus are on, it has a command and menuItemEnabled agrees. With topMenusEnabled false the
// actions are off too, not just the menus, which also stops their shortcuts.
void MainWindow::updateActions() {
    const bool on = p_.menu.topMenusEnabled;
    for (int i = 0; i < 6; ++i)
        if (topMenus_[i])
            topMenus_[i]->menuAction()->setEnabled(on);
    for (auto& [name, item] : items_) {
        if (!item.action)
            continue;
        item.action->setEnabled(on && item.command && menuItemEnabled(p_, name));
    }
    // Records in the shared menu state which toolbar buttons have a command behind them.
    for (int k = 0; k < kToolbarButtons; ++k) {
        auto it = items_.find(toolbarButtonCommand(k));
        p_.menu.buttonCommandBuilt[size_t(k)] = it != items_.end() && bool(it->second.command);
    }
    if (toolbar_)
        toolbar_->update();
    // setChecked does not emit triggered, so setting a mark here cannot run the toggle command
    // again.
    if (QAction* a = action("mnuSetToolC"))
        a->setChecked(p_.settings.toolbarVisible);
    if (QAction* a = action("mnuSetStatasC"))
        a->setChecked(p_.settings.statusBarVisible);
    if (QAction* a = action("mnuSetWavC"))
        a->setChecked(p_.settings.soundOn);
}

// Captions and visibility come from p_.menu, while the command takes its path from
// settings.recent. Both must keep the same order: item 2 shows recentCaptions[1] and opens
// recent[1].
void MainWindow::rebuildRecentItems() {
    bool any = false;
    for (int k = 1; k <= Settings::kRecent; ++k) {
        QAction* a = action(recentItem(k));
        const bool shown = p_.menu.recentShown[size_t(k - 1)];
        a->setVisible(shown);
        if (shown) {
            // "&k " is the access key; an "&" of the path comes doubled, and shows.
            a->setText(p_.menu.recentCaptions[size_t(k - 1)]);
        }
        any = any || shown;
    }
    recentSeparator_->setVisible(any && p_.menu.recentSeparatorShown);
}

void MainWindow::rebuildWindowList() {
    QMenu* m = topMenus_[4];
    // A list of its own, so removing actions from the menu does not shift the indices of the loop.
    const QList<QAction*> actions = m->actions();
    const int start = int(actions.indexOf(windowListSeparator_));
    for (int i = start + 1; i < actions.size(); ++i) {
        m->removeAction(actions[i]);
        // removeAction just detaches the action. Deleting it from the event loop leaves it alive
        // for a handler that may still be running.
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    windowListSeparator_->setVisible(!subs.isEmpty());
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        QString title = sub->windowTitle();
        // A title "A&B" becomes "A&&B", which the menu shows as "A&B" instead of making B the
        // access key.
        title.replace(u'&', QStringLiteral("&&"));
        // Windows 1 to 9 have their digit as access key. From 10 on the first digit would repeat
        // one already used, so the number is plain text.
        QAction* a = m->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                         : QStringLiteral("%1 %2").arg(n).arg(title));
        // Only the active window carries the check mark.
        if (sub == mdi_->activeSubWindow()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // The guarded pointer turns null when the window is deleted, and the handler tests it
        // before use.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            ClearStatusHint(p_);
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            mdi_->setActiveSubWindow(target);
            // The area leaves the keyboard where it was, often in a window now minimised.
            if (QWidget* view = target->widget())
                view->setFocus();
        });
    }
}

// Gives the window its stored geometry and bars. s is the live settings object, so tracking_ is
// off meanwhile: a move event could otherwise store the old size in MainWidth and MainHeight
// before resize reads them. The defaults of 9600 by 6000 twips come to 640 by 400 pixels.
void MainWindow::applySettings() {
    const Settings& s = p_.settings;
    tracking_ = false;
    move(s.MainLeft / kTwips, s.MainTop / kTwips);
    // The stored place may come from a larger screen or a hand-edited file.
    resize(boundedToScreen(this, QSize(s.MainWidth / kTwips, s.MainHeight / kTwips)));
    // The place is set again after the resize, when the size is final.
    placeOnScreen(this, QPoint(s.MainLeft / kTwips, s.MainTop / kTwips));
    toolbar_->setVisible(s.toolbarVisible);
    status_->setVisible(s.statusBarVisible);
    toolbar_->layOut();
    rebuildRecentItems();
    toolbar_->refreshEnabled();
    status_->refresh();
    updateActions();
    // The stored twips are taken as they are; values worked back from pixels would be rounded to a
    // multiple of 15, such as 100 to 90.
    p_.mainWindow.left = s.MainLeft;
    p_.mainWindow.top = s.MainTop;
    p_.mainWindow.width = s.MainWidth;
    p_.mainWindow.height = s.MainHeight;
    // Comes after the bars are switched and laid out, since the inner height of a hidden window is
    // worked out from them.
    recordInnerArea();
    tracking_ = true;
}

// The numbers are those of WindowState; 0 and unknown numbers show the window in its normal state.
void MainWindow::showFromSettings() {
    switch (p_.settings.MainWindowState) {
    case 1:
        showMinimized();
        break;
    case 2:
        showMaximized();
        break;
    default:
        show();
        break;
    }
}

// Copies position, size and state into the Program after a move, a resize or a state change. pos()
// includes the window frame while width() and height() leave it out, just as move() and resize()
// take them in applySettings, so the values can be handed back unchanged.
void MainWindow::recordGeometry() {
    if (!tracking_)
        return;
    const QPoint at = pos();
    auto& g = p_.mainWindow;
    g.left = at.x() * kTwips;
    g.top = at.y() * kTwips;
    g.width = width() * kTwips;
    g.height = height() * kTwips;
    recordInnerArea();
    // Named through the base class, because windowState(int) of this class hides Qt's own method.
    const Qt::WindowStates st = QMainWindow::windowState();
    // Minimised wins when both flags are set: a maximised window that is then minimised is stored
    // as 1.
    const int state = st & Qt::WindowMinimized ? 1 : st & Qt::WindowMaximized ? 2 : 0;
    p_.settings.MainWindowState = state;
    // Only the normal geometry is remembered: a maximised window restores to it.
    if (state == 0 && !(st & Qt::WindowFullScreen)) {
        p_.settings.MainLeft = g.left;
        p_.settings.MainTop = g.top;
        p_.settings.MainWidth = g.width;
        p_.settings.MainHeight = g.height;
    }
}

void MainWindow::recordInnerArea() {
    // The inner area is the one the catalogue windows live in, between the bars. It is laid
    // out only once the window shows; until then it is the window less the bars it will
    // show.
    QSize inner = mdi_->size();
    // A hidden window 400 pixels high with bars of 90 in all leaves 310, stored as 4650 twips.
    // Bars taller than the window give 0 and not a negative height.
    if (!isVisible()) {
        int bars = menuBar()->sizeHint().height();
        if (p_.settings.toolbarVisible)
            bars += toolbar_->sizeHint().height();
        if (p_.settings.statusBarVisible)
            bars += status_->sizeHint().height();
        inner = QSize(width(), std::max(0, height() - bars));
    }
    p_.mainWindow.innerWidth = inner.width() * kTwips;
    p_.mainWindow.innerHeight = inner.height() * kTwips;
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    recordGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    recordGeometry();
}

// Records a minimise, maximise or restore even when no move or resize event comes with it.
void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        recordGeometry();
}

// Watches the area without taking events from it: the result is that of the base filter, so they
// go on to their widget.
bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == mdi_ && e->type() == QEvent::Resize)
        recordInnerArea(); // a bar shown or hidden changes it too
    // Mouse moves come in great numbers, so ClearStatusHint is called just while a hint or a tip
    // is up.
    if (watched == mdi_->viewport() && e->type() == QEvent::MouseMove &&
        (!p_.status.hint.isEmpty() || p_.status.tipVisible))
        ClearStatusHint(p_);
    return QMainWindow::eventFilter(watched, e);
}

// Entering and moving go through the same helper, so the answer given at the edge is not replaced
// by a different one further in.
void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    takeFileDrag(p_, e);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* e) {
    takeFileDrag(p_, e);
}

void MainWindow::dropEvent(QDropEvent* e) {
    takeFileDrop(p_, e, this);
}

// Runs the shutdown and lets it refuse: on false the event is ignored and the window stays open.
// Once it has succeeded, shutDown_ lets a later close event, such as one raised by quitting, pass
// without a second shutdown.
void MainWindow::closeEvent(QCloseEvent* e) {
    if (shutDown_) {
        e->accept();
        return;
    }
    if (!Shutdown(p_)) {
        e->ignore();
        return;
    }
    shutDown_ = true;
    if (startup_)
        startup_->stop();
    // The end sound is heard before the program goes.
    if (auto* qt = dynamic_cast<QtPlatform*>(&p_.platform))
        qt->waitForSound(3000);
    e->accept();
    // Quits outright, as the end must not depend on the quit-on-last-window setting, which
    // setMainWindowVisible can switch off.
    QCoreApplication::quit();
}

// Null stands for a form without a window, which the callers below take as nothing to do.
QMdiSubWindow* MainWindow::subWindow(int form) const {
    auto it = windows_.find(form);
    return it == windows_.end() ? nullptr : it->second;
}

bool MainWindow::createCatalogueWindow(int form) {
    auto* view = new CatalogueView(p_, form);
    auto* sub = new QMdiSubWindow;
    sub->setWidget(view);
    // The sub window is not deleted by its own close, since windows_ holds a plain pointer to it;
    // destroyCatalogueWindow decides when it goes.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setAutoFillBackground(true);
    sub->setWindowTitle(p_.forms[form].windowCaption());
    sub->setWindowIcon(programIcon());
    mdi_->addSubWindow(sub);
    // Ctrl+F4 is a search command of the Edit menu here, not "close window".
    for (QAction* a : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>())
        a->setShortcuts({});
    // Entered before the window is shown, so that the activation signal can already find the form.
    windows_[form] = sub;
    connect(view, &CatalogueView::closeRequested, this, &MainWindow::closeRequested);
    // 448 by 272 pixels. Set before a possible maximise, so that the window has this size to
    // return to when it is restored.
    sub->resize(6720 / kTwips, 4080 / kTwips);
    if (CatalogueOpensMaximised(p_))
        sub->showMaximized();
    else
        sub->show();
    mdi_->setActiveSubWindow(sub);
    view->setFocus();
    return true;
}

// The view asks, and the Program decides. A form no longer in use goes past CloseWindow and loses
// its window directly.
void MainWindow::closeRequested(int form) {
    if (!p_.forms[form].inUse()) {
        destroyCatalogueWindow(form);
        return;
    }
    ClearStatusHint(p_);
    CloseWindow(p_, form); // a cancel keeps the window open
}

// Drops the form from windows_ first, so that signals raised by hiding and removing the window no
// longer find it. A form without an entry is ignored, so a second call for it does nothing.
void MainWindow::destroyCatalogueWindow(int form) {
    auto it = windows_.find(form);
    if (it == windows_.end())
        return;
    QMdiSubWindow* sub = it->second;
    windows_.erase(it);
    // This may run inside the window's own close event: take it out of the area now and
    // delete it once the event is over.
    // Hiding a maximised window first would leave the next one at its normal size.
    closedMaximised_ = closedMaximised_ || (sub == mdi_->activeSubWindow() && sub->isMaximized());
    // The maximised state has to be read before hide(), which can make another window active. The
    // flag keeps its earlier value, so among several windows closed before refocusAfterClose runs,
    // one maximised window is enough.
    sub->hide();
    mdi_->removeSubWindow(sub);
    // removeSubWindow takes the window out without deleting it, so the deletion has to be asked
    // for here.
    sub->deleteLater();
    // The closed window may have been current while another one stays active: once the close
    // is over, the active window is the current form again, with fresh counters.
    QTimer::singleShot(0, this, &MainWindow::refocusAfterClose);
}

void MainWindow::refocusAfterClose() {
    // Not while a question is open: a close-all or the shutdown is still working on its form.
    if (QApplication::activeModalWidget()) {
        // Tries again after 50 ms for as long as the modal window is open.
        QTimer::singleShot(50, this, &MainWindow::refocusAfterClose);
        return;
    }
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active) {
        // Stacking order runs from back to front, so the last window is the topmost one.
        const QList<QMdiSubWindow*> left = mdi_->subWindowList(QMdiArea::StackingOrder);
        if (left.isEmpty())
            return;
        active = left.last();
        mdi_->setActiveSubWindow(active);
    }
    // The exchange stands first in the test, so the flag is cleared even when the window is
    // minimised and stays so.
    if (std::exchange(closedMaximised_, false) && !active->isMinimized())
        active->showMaximized();
    // Tells the Program directly, since a window that was already active sends no new activation
    // signal.
    for (const auto& [form, w] : windows_)
        if (w == active && p_.forms[form].inUse()) {
            CatalogueFocused(p_, form);
            return;
        }
}

// The title is renewed along with the view, because the caption is taken from the form and may
// have changed with it.
void MainWindow::catalogueChanged(int form) {
    QMdiSubWindow* sub = subWindow(form);
    if (!sub)
        return;
    sub->setWindowTitle(p_.forms[form].windowCaption());
    if (auto* view = qobject_cast<CatalogueView*>(sub->widget()))
        view->refresh();
}

// Minimised is tested before maximised, as in recordGeometry. A form without a window reports 0,
// the same as a normal window.
int MainWindow::windowState(int form) {
    QMdiSubWindow* sub = subWindow(form);
    if (!sub)
        return 0;
    if (sub->isMinimized())
        return 1;
    if (sub->isMaximized())
        return 2;
    return 0;
}

// The counterpart of windowState: 0 and unknown numbers restore the normal size.
void MainWindow::setWindowState(int form, int state) {
    QMdiSubWindow* sub = subWindow(form);
    if (!sub)
        return;
    switch (state) {
    case 1:
        sub->showMinimized();
        break;
    case 2:
        sub->showMaximized();
        break;
    default:
        sub->showNormal();
        break;
    }
}

// The tip belongs to the toolbar, so a change of the shared status has to reach both bars.
void MainWindow::statusChanged() {
    status_->refresh();
    toolbar_->refreshTip();
}

void MainWindow::gaugeChanged() {
    status_->refreshGauge();
}

void MainWindow::repaintWindows() {
    status_->refresh();
    toolbar_->refreshTip();
    // At once, the bars and every child window: nothing is left of a dialog that has just
    // closed while the work that follows keeps the event loop waiting.
    menuBar()->repaint();
    toolbar_->repaint();
    status_->repaint();
    mdi_->viewport()->repaint();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        sub->repaint();
        if (QWidget* view = sub->widget())
            view->repaint();
    }
}

// The actions come first, as updateActions also rewrites the button flags in the menu state.
void MainWindow::menuStateChanged() {
    updateActions();
    toolbar_->refreshEnabled();
    status_->refresh();
}

void MainWindow::recentFilesChanged() {
    rebuildRecentItems();
    updateActions();
    toolbar_->refreshEnabled();
}

// The callback lets the library dialog open the net dialog with this window as its frame. Both
// fields have to be in place before the view runs.
void MainWindow::runLibraryInfoDialog(LibraryInfoDialog& dialog) {
    dialog.addNetEnabled = true;
    dialog.netAddDialog = [this] { ShowNetAddDialog(p_); };
    runLibraryInfoDialogView(p_, dialog, this);
}

void MainWindow::runSearchDialog(SearchDialog& dialog) {
    SearchDialogView view(p_, dialog, this);
    view.exec();
}

void MainWindow::runSearchProgress(SearchRun& run) {
    SearchProgressView view(p_, run, this);
    view.exec();
}

// Takes the window away during a search and brings it back. Hiding waits for kSearchHideDelayMs,
// so a search that ends sooner stops the timer and the window does not flicker. The timer is made
// on the first call and used again after that.
void MainWindow::setMainWindowVisible(bool visible) {
    if (!hideTimer_) {
        hideTimer_ = new QTimer(this);
        hideTimer_->setSingleShot(true);
        hideTimer_->setInterval(kSearchHideDelayMs);
        connect(hideTimer_, &QTimer::timeout, this, [this] {
            // While the main window is hidden (a search runs), the progress window and its
            // message boxes are the only windows shown: closing one of them does not end the
            // program.
            if (!isVisible())
                return;
            // The old value is kept for the later show. The visibility test above prevents a
            // second hide from storing false over it.
            quitOnLastClosed_ = QGuiApplication::quitOnLastWindowClosed();
            QGuiApplication::setQuitOnLastWindowClosed(false);
            hide();
        });
    }
    if (!visible) {
        if (isVisible())
            hideTimer_->start();
        return;
    }
    hideTimer_->stop();
    // A window that was not hidden in the meantime keeps the quit setting as it is.
    if (!isVisible()) {
        show();
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastClosed_);
    }
}

// Like its neighbours, lends the caller's dialog object to a view with this window as parent; the
// object stays the caller's.
void MainWindow::runOthersDialog(OthersDialog& dialog) {
    runOthersDialogView(p_, dialog, this);
}

void MainWindow::runToolbarDialog(ToolbarDialog& dialog) {
    runToolbarDialogView(p_, dialog, this);
}

void MainWindow::runSoundDialog(SoundDialog& dialog) {
    runSoundDialogView(p_, dialog, this);
}

void MainWindow::runNetAddDialog(NetAddDialog& dialog) {
    runNetAddDialogView(p_, dialog, this);
}

// The toolbar is hidden while its buttons are laid out anew, then shown as the setting says, so
// one that is switched off stays off.
void MainWindow::toolbarLayoutChanged() {
    toolbar_->hide();
    toolbar_->layOut();
    toolbar_->setVisible(p_.settings.toolbarVisible);
}

// The watch is on while SecondStart is 0, when a second copy is not allowed. Without a startup_
// object there is nothing to tell.
void MainWindow::handoverWatchChanged() {
    if (startup_)
        startup_->setHandoverWatch(p_.settings.options.SecondStart == 0);
}

void MainWindow::runMarkDialog(MarkDialog& dialog) {
    runMarkDialogView(p_, dialog, this);
}

void MainWindow::runMacroDialog(MacroDialog& dialog) {
    runMacroDialogView(p_, dialog, this);
}

void MainWindow::runDirDialog(DirDialog& dialog) {
    runDirDialogView(p_, dialog, this);
}

// The result is fixed at true and says nothing about how the job went.
bool MainWindow::runPrintForm(PrintJob& job) {
    runPrintFormView(p_, job, this);
    return true;
}

} // namespace kestrin
