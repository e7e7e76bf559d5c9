// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/MainWindow.h"

#include "app/Startup.h"
#include "catalogue/CatalogueWindow.h"
#include "catalogue/Saving.h"
#include "frame/MenuEnabling.h"
#include "frame/StatusBar.h"
#include "marks/DirDialog.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/platform/ScreenPlacement.h"
#include "qt/views/CatalogueView.h"
#include "qt/views/DirDialogView.h"
#include "qt/views/FileDrop.h"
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
#include "qt/widgets/ProgramIcon.h"
#include "qt/widgets/StatusBarWidget.h"
#include "qt/widgets/TitleBarIconStyle.h"
#include "qt/widgets/ToolbarWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include <QVBoxLayout>
#include <string_view>
#include <utility>

namespace kestrin {

namespace {

// Settings and p_.mainWindow hold twips while Qt works in pixels: divide on the way to Qt,
// multiply on the way back. 9600 twips are 640 pixels.
constexpr int kTwips = 15; // twips per logical pixel

// k counts from 1, as the keys in the menu table do: recentItem(1) gives "mnuFileOpen1". The bare
// "mnuFileOpen" is the Open command.
std::string recentItem(int k) {
    return "mnuFileOpen" + std::to_string(k);
}

} // namespace

MainWindow::MainWindow(Program& p, QWidget* parent) : QMainWindow(parent), p_(p) {
    TitleBarIconStyle::install();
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
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter could
    // not clear a hint when the pointer merely passes over the area.
    mdi_->viewport()->setMouseTracking(true);
    // The filter goes on both objects: mouse moves arrive at the viewport, while eventFilter
    // watches the area itself for resizes.
    mdi_->viewport()->installEventFilter(this);
    mdi_->installEventFilter(this);

    connect(toolbar_, &ToolbarWidget::commandRequested, this, &MainWindow::runButton);
    // Qt passes null when no subwindow is active any more; the current form is then left as it is.
    // The inUse test skips a window whose form has already been given up.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub)
            return;
        for (const auto& [form, w] : windows_)
            if (w == sub && p_.forms[form].inUse()) {
                CatalogueFocused(p_, form);
                return;
            }
    });

    // The menus come before updateActions, which walks the items_ that buildMenus fills.
    buildMenus();
    // 640 by 400 pixels, until applySettings brings in the stored size.
    resize(9600 / kTwips, 6000 / kTwips);
    updateActions();
}

MainWindow::~MainWindow() {
    // Program is held by reference and can outlive the window, so it must not keep this object as
    // its frame.
    p_.setFrame(nullptr);
}

// Looks up an item that has to exist. An unknown key is a programming error: qFatal names the
// calling method and the key and does not return, so the end iterator is never dereferenced.
MainWindow::Item& MainWindow::knownItem(const std::string& key, const char* use) {
    auto it = items_.find(key);
    if (it == items_.end())
        qFatal("MainWindow::%s: no menu item \"%s\"", use, key.c_str());
    return it->second;
}

// Replaces the command of an existing item. An empty function is allowed and leaves the item
// disabled, as updateActions requires a command.
void MainWindow::setCommand(const std::string& item, std::function<void()> command) {
    knownItem(item, "setCommand").command = std::move(command);
    updateActions();
}

// Unlike knownItem, this answers an unknown key with null, so callers can test for an item.
QAction* MainWindow::action(const std::string& item) const {
    auto it = items_.find(item);
    return it == items_.end() ? nullptr : it->second.action;
}

// The common way in for menu clicks and toolbar buttons. An unknown key ends the program, while an
// item without a command or a disabled one is passed over quietly. The enabled test matters for
// buttons: a disabled QAction blocks its own clicks, but not a direct call of this method.
void MainWindow::runCommand(const std::string& item) {
    const Item& it = knownItem(item, "runCommand");
    if (!it.command)
        return;
    if (it.action && !it.action->isEnabled())
        return;
    ClearStatusHint(p_);
    // The command may close this window or rebuild the menus: run a copy.
    std::function<void()> command = it.command;
    command();
}

// Valid buttons run from 0 to kToolbarButtons - 1; other numbers are ignored before the command
// name is looked up.
void MainWindow::runButton(int button) {
    if (button < 0 || button >= kToolbarButtons)
        return;
    runCommand(toolbarButtonCommand(button));
}

// Brings menus, items and check marks into line with Program. It can be called at any time after
// buildMenus and as often as needed, since it computes everything afresh.
void MainWindow::updateActions() {
    // When this is false, the items are disabled along with their menus. That stops toolbar
    // buttons as well, because runCommand tests the item.
    const bool on = p_.menu.topMenusEnabled;
    for (int i = 0; i < kTopMenuCount; ++i)
        if (topMenus_[i])
            topMenus_[i]->menuAction()->setEnabled(on);
    for (auto& [name, item] : items_) {
        if (!item.action)
            continue;
        // An item needs all three: menus switched on, a command to run, and the consent of
        // MenuItemEnabled for its key.
        item.action->setEnabled(on && item.command && MenuItemEnabled(p_, name));
    }
    for (int k = 0; k < kToolbarButtons; ++k) {
        // Looked up with find, since knownItem would end the program for a button whose command
        // has no menu item. Such a button, or one whose command is empty, is recorded as not
        // built.
        auto it = items_.find(toolbarButtonCommand(k));
        p_.menu.buttonCommandBuilt[size_t(k)] = it != items_.end() && bool(it->second.command);
    }
    if (toolbar_)
        toolbar_->update();
    if (QAction* a = action("mnuSetToolC"))
        a->setChecked(p_.settings.toolbarVisible);
    if (QAction* a = action("mnuSetStatasC"))
        a->setChecked(p_.settings.statusBarVisible);
    if (QAction* a = action("mnuSetWavC"))
        a->setChecked(p_.settings.soundOn);
}

// Shows a recent item for each slot that p_.menu marks as shown. Items count from 1 and the slots
// from 0, so item 1 takes recentCaptions[0].
void MainWindow::rebuildRecentItems() {
    bool any = false;
    for (int k = 1; k <= Settings::kRecent; ++k) {
        // Used without a null test: the rows mnuFileOpen1 up to Settings::kRecent must be in the
        // menu table.
        QAction* a = action(recentItem(k));
        const bool shown = p_.menu.recentShown[size_t(k - 1)];
        a->setVisible(shown);
        if (shown) {
            // "&k " is the access key; an "&" of the path comes doubled, and shows.
            a->setText(p_.menu.recentCaptions[size_t(k - 1)]);
        }
        any = any || shown;
    }
    // The separator needs at least one visible item as well as the flag in p_.menu.
    recentSeparator_->setVisible(any && p_.menu.recentSeparatorShown);
}

// Throws away the entries below the separator and lists the open windows anew. Whatever follows
// the separator is removed, so its row must stay the last of the Window menu in the table.
void MainWindow::rebuildWindowList() {
    QMenu* m = topMenu(TopMenu::Window);
    const QList<QAction*> actions = m->actions();
    const int start = int(actions.indexOf(windowListSeparator_));
    for (int i = start + 1; i < actions.size(); ++i) {
        m->removeAction(actions[i]);
        // removeAction takes the entry out of the menu but does not delete it. Deletion waits for
        // the event loop, so an action still handling its signal is not destroyed under it.
        actions[i]->deleteLater();
    }
    // Creation order keeps the numbers steady while the user switches between windows; activation
    // order would renumber them each time.
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    windowListSeparator_->setVisible(!subs.isEmpty());
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        QString title = sub->windowTitle();
        // A single "&" in a menu text marks an access key and would not be shown; doubled, it
        // appears as itself.
        title.replace(u'&', QStringLiteral("&&"));
        // Windows 1 to 9 get their digit as access key; the tenth is listed as plain "10 title".
        // The title is filled in last, so a "%1" inside it is not taken for a place marker.
        QAction* a = m->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                         : QStringLiteral("%1 %2").arg(n).arg(title));
        // Only the active window carries the check mark.
        if (sub == mdi_->activeSubWindow()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // The window may be deleted while its entry still exists; the QPointer then turns null and
        // the click does nothing.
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

// Puts the stored geometry and bar settings on the window and copies the geometry to
// p_.mainWindow. It sizes the window but does not show it; showFromSettings does that.
void MainWindow::applySettings() {
    const Settings& s = p_.settings;
    // The move and resize below can raise events, and recordGeometry would then write a
    // half-applied place back into the settings.
    tracking_ = false;
    // Moved before the size is bounded, so that boundedToScreen gets the window at its stored
    // position and not at its default one.
    move(s.MainLeft / kTwips, s.MainTop / kTwips);
    // The stored place may come from a larger screen or a hand-edited file.
    resize(boundedToScreen(this, QSize(s.MainWidth / kTwips, s.MainHeight / kTwips)));
    placeOnScreen(this, QPoint(s.MainLeft / kTwips, s.MainTop / kTwips));
    toolbar_->setVisible(s.toolbarVisible);
    status_->setVisible(s.statusBarVisible);
    toolbar_->layOut();
    rebuildRecentItems();
    toolbar_->refreshEnabled();
    status_->refresh();
    updateActions();
    // The stored twips are taken over as they are, without the rounding of a trip through pixels:
    // 1000 twips are 66 pixels, which would come back as 990.
    p_.mainWindow.left = s.MainLeft;
    p_.mainWindow.top = s.MainTop;
    p_.mainWindow.width = s.MainWidth;
    p_.mainWindow.height = s.MainHeight;
    // Comes after the resize, because before the window shows the inner area is worked out from
    // its width and height.
    recordInnerArea();
    tracking_ = true;
}

// A stored number that matches no known state opens the window at its normal size.
void MainWindow::showFromSettings() {
    switch (WindowState(p_.settings.MainWindowState)) {
    case WindowState::Minimised:
        showMinimized();
        break;
    case WindowState::Maximised:
        showMaximized();
        break;
    case WindowState::Normal:
    default:
        show();
        break;
    }
}

// Called from the move, resize and state events. p_.mainWindow follows the window in every state,
// while the stored geometry changes in the normal state alone: a window maximised to 1920 pixels
// gives g.width 28800, and MainWidth keeps its earlier value.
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
    // The base class is named because windowState(int) of this class, which concerns catalogue
    // windows, hides the one from QWidget.
    const Qt::WindowStates st = QMainWindow::windowState();
    // Minimised is tested first: Qt keeps the maximised flag on a maximised window that is
    // minimised, so both can be set. A full-screen window counts as normal here, but is kept out
    // of the stored geometry below.
    const WindowState state = st & Qt::WindowMinimized   ? WindowState::Minimised
                              : st & Qt::WindowMaximized ? WindowState::Maximised
                                                         : WindowState::Normal;
    p_.settings.MainWindowState = int(state);
    // Only the normal geometry is remembered: a maximised window restores to it.
    if (state == WindowState::Normal && !(st & Qt::WindowFullScreen)) {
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
    // The settings are asked which bars count, since the children of a hidden window report
    // themselves as not visible.
    if (!isVisible()) {
        int bars = menuBar()->sizeHint().height();
        if (p_.settings.toolbarVisible)
            bars += toolbar_->sizeHint().height();
        if (p_.settings.statusBarVisible)
            bars += status_->sizeHint().height();
        // A window lower than its bars gives an inner height of 0 and not a negative one: with a
        // height of 40 and bars of 70, max yields 0.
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

// Minimising or maximising is caught here too, as a change of state need not bring a move or
// resize event with it.
void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        recordGeometry();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // A modal window shows over the windows as they would stand by now.
    if (maximiseAfterOpening_ && e->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal())
            maximiseOpened();
    }
    if (watched == mdi_ && e->type() == QEvent::Resize)
        recordInnerArea(); // a bar shown or hidden changes it too
    if (watched == mdi_->viewport() && e->type() == QEvent::MouseMove &&
        (!p_.status.hint.isEmpty() || p_.status.tipVisible))
        ClearStatusHint(p_);
    return QMainWindow::eventFilter(watched, e);
}

// Qt asks on entry and again on each move whether the drag is welcome, so both handlers give the
// same answer.
void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    takeFileDrag(p_, e);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* e) {
    takeFileDrag(p_, e);
}

void MainWindow::dropEvent(QDropEvent* e) {
    takeFileDrop(p_, e, this);
}

// Shutdown decides whether the program may end; if it returns false, the event is ignored and the
// window stays. After it has succeeded once, shutDown_ lets further close events through without
// running it again. That is needed because quit in Qt 6 asks the open windows to close first.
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
    // Asked for outright, so the program ends even if quitting on the last closed window is
    // switched off.
    QCoreApplication::quit();
}

// Null when the form has no window; callers have to test for it.
QMdiSubWindow* MainWindow::subWindow(int form) const {
    auto it = windows_.find(form);
    return it == windows_.end() ? nullptr : it->second;
}

bool MainWindow::createCatalogueWindow(int form) {
    auto* view = new CatalogueView(p_, form);
    view->holdCaption(true);
    auto* sub = new QMdiSubWindow(mdi_->viewport());
    sub->setWidget(view);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setAutoFillBackground(true);
    sub->setWindowIcon(windowIcon()); // the program's, read once
    mdi_->addSubWindow(sub);
    // Ctrl+F4 is a search command of the Edit menu here, not "close window".
    for (QAction* a : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>())
        a->setShortcuts({});
    windows_[form] = sub;
    connect(view, &CatalogueView::closeRequested, this, &MainWindow::closeRequested);
    sub->resize(6720 / kTwips, 4080 / kTwips);
    // The window this one replaces is restored and redrawn many times over while the new one
    // takes its place, each time fitting its caption to its title bar: it goes without its
    // caption until the new window stands.
    QPointer<QMdiSubWindow> previous = mdi_->activeSubWindow();
    QString previousCaption;
    if (previous && previous->isMaximized()) {
        previousCaption = previous->windowTitle();
        previous->setWindowTitle(QString());
    }
    if (opening_ > 0 && CatalogueOpensMaximised(p_)) {
        // Opened normal; the request maximises its last window once at its end. The window
        // maximised before is restored as the area would restore it for the new one.
        if (previous && previous->isMaximized())
            previous->showNormal();
        sub->show();
        mdi_->setActiveSubWindow(sub);
        qApp->installEventFilter(this);
        maximiseAfterOpening_ = sub;
    } else {
        // Shown over a maximised window, the area maximises it in that one's place; a hidden
        // window asked to maximise is shown first, and so maximised twice.
        sub->show();
        if (CatalogueOpensMaximised(p_) && !sub->isMaximized())
            sub->showMaximized();
        mdi_->setActiveSubWindow(sub);
    }
    if (previous && !previousCaption.isEmpty())
        previous->setWindowTitle(previousCaption);
    view->holdCaption(false);
    sub->setWindowTitle(p_.forms[form].windowCaption());
    view->setFocus();
    return true;
}

void MainWindow::beginOpening() {
    ++opening_;
}

void MainWindow::endOpening() {
    if (opening_ > 0 && --opening_ == 0)
        maximiseOpened();
}

void MainWindow::maximiseOpened() {
    QPointer<QMdiSubWindow> sub = std::exchange(maximiseAfterOpening_, nullptr);
    qApp->removeEventFilter(this);
    if (sub && sub == mdi_->activeSubWindow() && !sub->isMinimized() && !sub->isMaximized())
        sub->showMaximized();
}

// A form no longer in use has nothing left to ask about, so its window goes at once. Otherwise
// CloseWindow decides.
void MainWindow::closeRequested(int form) {
    if (!p_.forms[form].inUse()) {
        destroyCatalogueWindow(form);
        return;
    }
    ClearStatusHint(p_);
    CloseWindow(p_, form); // a cancel keeps the window open
}

// Takes the window out of the map and the area, and leaves its deletion and the choice of the next
// window to the event loop. closedMaximised_ collects over several closings, so a maximised one
// among them still counts when refocusAfterClose runs. A form without a window is ignored.
void MainWindow::destroyCatalogueWindow(int form) {
    auto it = windows_.find(form);
    if (it == windows_.end())
        return;
    QMdiSubWindow* sub = it->second;
    // Erased before hiding: if hiding activates another window, the handlers no longer find this
    // one in the map.
    windows_.erase(it);
    // This may run inside the window's own close event: take it out of the area now and
    // delete it once the event is over.
    // Hiding a maximised window first would leave the next one at its normal size.
    closedMaximised_ = closedMaximised_ || (sub == mdi_->activeSubWindow() && sub->isMaximized());
    sub->hide();
    mdi_->removeSubWindow(sub);
    sub->deleteLater();
    // The closed window may have been current while another one stays active: once the close
    // is over, the active window is the current form again, with fresh counters.
    QTimer::singleShot(0, this, &MainWindow::refocusAfterClose);
}

// Runs from the event loop after a window has closed, picks the window to go on with and makes its
// form current.
void MainWindow::refocusAfterClose() {
    // Not while a question is open: a close-all or the shutdown is still working on its form.
    if (QApplication::activeModalWidget()) {
        // Tries again every 50 ms until the dialog has closed. closedMaximised_ stays set
        // meanwhile, so the next window is still maximised afterwards.
        QTimer::singleShot(50, this, &MainWindow::refocusAfterClose);
        return;
    }
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active) {
        const QList<QMdiSubWindow*> left = mdi_->subWindowList(QMdiArea::StackingOrder);
        if (left.isEmpty())
            return;
        // Stacking order runs from bottom to top, so the last window is the uppermost one.
        active = left.last();
        mdi_->setActiveSubWindow(active);
    }
    // exchange clears the flag whatever follows, so it cannot maximise a window after some later
    // closing. A minimised window is left as an icon.
    if (std::exchange(closedMaximised_, false) && !active->isMinimized())
        active->showMaximized();
    for (const auto& [form, w] : windows_)
        if (w == active && p_.forms[form].inUse()) {
            CatalogueFocused(p_, form);
            return;
        }
}

// The title is left alone while the view holds its caption; createCatalogueWindow sets it when
// done. The contents are refreshed either way.
void MainWindow::catalogueChanged(int form) {
    QMdiSubWindow* sub = subWindow(form);
    if (!sub)
        return;
    auto* view = qobject_cast<CatalogueView*>(sub->widget());
    if (!view || !view->captionHeld())
        sub->setWindowTitle(p_.forms[form].windowCaption());
    if (view)
        view->refresh();
}

// A form without a window is reported as normal.
int MainWindow::windowState(int form) {
    QMdiSubWindow* sub = subWindow(form);
    WindowState state = WindowState::Normal;
    if (sub && sub->isMinimized())
        state = WindowState::Minimised;
    else if (sub && sub->isMaximized())
        state = WindowState::Maximised;
    return int(state);
}

// The counterpart of windowState. An unknown number gives the normal size, and a form without a
// window is ignored.
void MainWindow::setWindowState(int form, int state) {
    QMdiSubWindow* sub = subWindow(form);
    if (!sub)
        return;
    switch (WindowState(state)) {
    case WindowState::Minimised:
        sub->showMinimized();
        break;
    case WindowState::Maximised:
        sub->showMaximized();
        break;
    case WindowState::Normal:
    default:
        sub->showNormal();
        break;
    }
}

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
    // repaint paints before it returns, whereas update would wait for the event loop.
    toolbar_->repaint();
    status_->repaint();
    mdi_->viewport()->repaint();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        sub->repaint();
        if (QWidget* view = sub->widget())
            view->repaint();
    }
}

// updateActions goes first because it writes p_.menu.buttonCommandBuilt, so the toolbar is
// refreshed with the new values in place.
void MainWindow::menuStateChanged() {
    updateActions();
    toolbar_->refreshEnabled();
    status_->refresh();
}

void MainWindow::recentFilesChanged() {
    // The items get their new captions and visibility before their enabled states are worked out.
    rebuildRecentItems();
    updateActions();
    toolbar_->refreshEnabled();
}

// Showing takes effect at once, hiding only after kSearchHideDelayMs. A search that ends sooner
// stops the timer, and the window never disappears.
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
            // The current rule is remembered, so that showing the window again restores it instead
            // of assuming a value.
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
    // Stopped first, so that a hide still pending cannot follow the request to show.
    hideTimer_->stop();
    if (!isVisible()) {
        show();
        // Restored after show, when a window is up again. If the timer never fired, the window is
        // still visible and the rule was not touched, so this branch is skipped.
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastClosed_);
    }
}

void MainWindow::toolbarLayoutChanged() {
    // Hidden while it is laid out, so the buttons are not seen moving; afterwards the setting
    // decides whether the bar returns.
    toolbar_->hide();
    toolbar_->layOut();
    toolbar_->setVisible(p_.settings.toolbarVisible);
}

void MainWindow::handoverWatchChanged() {
    // The watch is on when SecondStart is 0 and off for other values. Without a startup object
    // there is nothing to switch.
    if (startup_)
        startup_->setHandoverWatch(p_.settings.options.SecondStart == 0);
}

} // namespace kestrin
