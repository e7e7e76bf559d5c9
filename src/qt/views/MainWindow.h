// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/Frame.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <span>
#include <string>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace kestrin {

struct Program;
class Startup;
class StatusBarWidget;
class ToolbarWidget;
class MainWindow;

// The six top menus of the menu bar, left to right.
enum class TopMenu { File, Edit, Settings, Options, Window, Help };
inline constexpr int kTopMenuCount = 6;

// One line of the main window's menus: an item with its command, or a separator. The menu
// bar and every item's wiring are built from one table of these.
struct MenuEntry {
    enum class Kind {
        Item,                // a command
        Check,               // a command that carries a check mark
        Recent,              // a recent file, hidden until the list has an entry for it
        Separator,           //
        RecentSeparator,     // above the recent files, shown with them
        WindowListSeparator, // above the list of open windows, shown with it
    };
    using Command = void (*)(MainWindow& w, Program& p);

    TopMenu menu;
    Kind kind;
    const char* key = nullptr;         // the item's program name ("mnuFileOpen", ...)
    const char16_t* caption = nullptr; // with its access key
    int shortcut = 0;                  // QKeyCombination::toCombined(), 0 for none
    Command command = nullptr;

    constexpr bool isSeparator() const {
        return kind == Kind::Separator || kind == Kind::RecentSeparator ||
               kind == Kind::WindowListSeparator;
    }
};

// The main window frmMain: the menu bar, the toolbar along the top, the catalogue windows in
// an MDI area and the status bar along the bottom. It is the program's Frame: the core asks
// it for catalogue windows and tells it when the status, the menu state or the recent files
// change. Every menu item is known by its program name ("mnuFileOpen", ...).
class MainWindow : public QMainWindow, public Frame {
    Q_OBJECT
public:
    explicit MainWindow(Program& p, QWidget* parent = nullptr);
    ~MainWindow() override;

    // After the settings are read: position and size (twips), bars, sound check, toolbar
    // layout, recent files and menu state. Then showFromSettings() shows the window in its
    // stored state.
    void applySettings();
    void showFromSettings();

    // The start-up whose timers stop when the program closes.
    void setStartup(Startup* startup) { startup_ = startup; }

    // Runs a menu item's command as the menu would (nothing when the item is disabled or has
    // no command).
    void runCommand(const std::string& item);
    // Replaces a menu item's command; an item without one stays disabled.
    void setCommand(const std::string& item, std::function<void()> command);
    // The action of a menu item, nullptr for an unknown name.
    QAction* action(const std::string& item) const;
    QMenu* topMenu(TopMenu menu) const { return topMenus_[int(menu)]; }
    QMenu* topMenu(int index) const { return topMenus_[index]; } // 0 File .. 5 Help
    // The table the menus are built from, in menu bar order.
    static std::span<const MenuEntry> menuTable();

    QMdiArea* mdiArea() const { return mdi_; }
    QMdiSubWindow* subWindow(int form) const;
    ToolbarWidget* toolbar() const { return toolbar_; }
    StatusBarWidget* statusBarWidget() const { return status_; }

    // Frame
    bool createCatalogueWindow(int form) override;
    void beginOpening() override;
    void endOpening() override;
    void destroyCatalogueWindow(int form) override;
    void catalogueChanged(int form) override;
    int windowState(int form) override;
    void setWindowState(int form, int state) override;
    void statusChanged() override;
    void gaugeChanged() override;
    void repaintWindows() override;
    void menuStateChanged() override;
    void recentFilesChanged() override;
    // Shows the dialog through the view the dialog table of MainWindowMenus.cpp names for it.
    bool runDialog(DialogLogic& dialog) override;
    // A search hides the main window only once it has run for kSearchHideDelayMs: a shorter
    // one leaves it where it is instead of making it flicker away and back.
    static constexpr int kSearchHideDelayMs = 300;
    void setMainWindowVisible(bool visible) override;
    void toolbarLayoutChanged() override;
    void handoverWatchChanged() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Files dropped onto the window open as the open command opens them.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Item {
        QAction* action = nullptr;
        std::function<void()> command;
    };

    static const MenuEntry kMenuTable[];
    static const std::size_t kMenuTableSize;
    static consteval bool everyItemHasCommand();
    static consteval bool everyKeyOnce();

    void buildMenus();
    // The item of a key the table does not hold is a programming error: it ends the program
    // with the key's name instead of leaving a dead menu item or button.
    Item& knownItem(const std::string& key, const char* use);
    void updateActions();
    void rebuildRecentItems();
    void rebuildWindowList();
    void recordGeometry();
    // The inner area's size into the program's main-window geometry (dialogs centre on it).
    void recordInnerArea();
    void closeRequested(int form);
    void refocusAfterClose();
    void runButton(int button);

    Program& p_;
    Startup* startup_ = nullptr;
    QMdiArea* mdi_;
    ToolbarWidget* toolbar_;
    StatusBarWidget* status_;
    QMenu* topMenus_[kTopMenuCount] = {};
    std::map<std::string, Item> items_;
    QAction* recentSeparator_ = nullptr;
    QAction* windowListSeparator_ = nullptr;
    std::map<int, QMdiSubWindow*> windows_;
    bool closedMaximised_ = false; // the window just closed was the maximised active one
    // While a request opens files, the catalogue windows are opened normal and the last one is
    // maximised once at its end (or before a modal window shows over them), instead of each
    // taking the maximised state from the one before.
    int opening_ = 0;
    QPointer<QMdiSubWindow> maximiseAfterOpening_;
    void maximiseOpened();
    bool tracking_ = false; // geometry changes reach the settings once they are applied
    bool shutDown_ = false;
    bool quitOnLastClosed_ = true; // the application's setting while the window is hidden
    QTimer* hideTimer_ = nullptr;  // the hiding a running search asked for, not yet done
};

} // namespace kestrin
