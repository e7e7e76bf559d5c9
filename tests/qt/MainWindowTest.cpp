// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/MainWindow.h"

#include "frame/StatusBar.h"

#include "catalogue/Opening.h"
#include "frame/MenuEnabling.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/widgets/StatusBarWidget.h"
#include "qt/widgets/ToolbarWidget.h"
#include "search/Search.h"
#include "search/SearchRequest.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrin {
namespace {

using test::onNextModal;

// Clicks the button of a message box whose text starts so; records the box's text.
void clickInNextBox(const QString& button, QString* text) {
    // Only registers the handler and returns; the box is answered when it opens, so this call has
    // to come before the one that opens it. The button caption is copied, but text is a bare
    // pointer and its string has to live until then.
    onNextModal([button, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return;
        *text = box->text();
        // The match is by prefix because captions end in a mnemonic: "はい" finds "はい(&Y)". The
        // first match ends the loop, since the click closes the box.
        for (QAbstractButton* b : box->buttons())
            if (b->text().startsWith(button)) {
                b->click();
                return;
            }
    });
}

// Adds helpers to the shared fixture of the same name, which supplies window, p, platform and dir.
// The menus start disabled, so the tests that run commands call startupDone first.
struct MainWindowFixture : test::MainWindowFixture {
    // Setting the flag is not enough; UpdateMenuState carries it to the actions.
    void startupDone() {
        p.menu.topMenusEnabled = true;
        UpdateMenuState(p);
    }
    QString sample(const char* name) {
        return QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/") + QString::fromLatin1(name);
    }
    // The item has to exist, as the pointer is used unchecked.
    bool enabled(const char* item) { return window->action(item)->isEnabled(); }
    // A closed subwindow may still be waiting for its deletion in the event loop and would be
    // counted, so pending deletions are carried out first.
    int windowsShown() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(window->mdiArea()->subWindowList().size());
    }
};

TEST_F(MainWindowFixture, MenuBarCarriesEveryCaptionAndShortcut) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrin"));
    EXPECT_FALSE(window->windowIcon().isNull());
    const char* tops[] = {"ﾌｧｲﾙ(&F)",   "編集(&E)",   "設定(&S)",
                          "ｵﾌﾟｼｮﾝ(&O)", "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window->topMenu(i)->title(), QString::fromUtf8(tops[i]));

    // An empty shortcut means that the item must have none: an empty QKeySequence turns into an
    // empty string.
    struct {
        const char* item;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnuFileOpen", "開く(&O)...", "Ctrl+O"},
        {"mnuFileClose", "閉じる(&C)", ""},
        {"mnuFileCloseAll", "すべて閉じる(&L)", ""},
        {"mnuFileSave", "上書き保存(&S)", "Ctrl+S"},
        {"mnuFileSaveAs", "名前を付けて保存(&A)...", ""},
        {"mnuFileSaveAll", "すべて保存(&V)", ""},
        {"mnuPrint", "印刷(&P)...", "Ctrl+P"},
        {"mnuPrintSet", "プリンタの設定(&R)...", ""},
        {"mnuPrintFont", "印刷フォントの選択(&F)...", ""},
        {"mnuExit", "終了(&X)", ""},
        {"mnuEditCopy", "コピー(&C)", "Ctrl+C"},
        {"mnuSearchID", "ＩＤ検索(&I)...", "Ctrl+F1"},
        {"mnuSearchDate", "日付検索(&D)...", "Ctrl+F2"},
        {"mnuSearchSize", "サイズ検索(&S)...", "Ctrl+F3"},
        {"mnuSearchAbout", "参照数検索(&A)...", "Ctrl+F4"},
        {"mnuSearchData", "データ名検索(&R)...", "Ctrl+F5"},
        {"mnuSearchFile", "ファイル名検索(&F)...", "Ctrl+F6"},
        {"mnuSetToolC", "ツールバー(&T)", ""},
        {"mnuSetStatasC", "ステータスバー(&S)", ""},
        {"mnuSetWavC", "サウンド(&W)", ""},
        {"mnuSetTool", "ツールバー(&T)...", ""},
        {"mnuSetWav", "サウンド(&W)...", ""},
        {"mnuSetFont", "フォント(&F)...", ""},
        {"mnuSetOther", "その他の設定(&O)...", ""},
        {"mnuSetNet", "使用ネット追加(&N)", ""},
        {"mnuSetLib", "ライブラリ情報変更(&L)", ""},
        {"mnuOptLog", "データ追加＆更新(&A)", "Ctrl+A"},
        {"mnuOptMacro", "ダウンロードリスト作成(&D)", "Ctrl+D"},
        {"mnuOptMark", "マーク変更(&C)", ""},
        {"mnuOptYui", "データ変更(ゆいNETの999)(&Y)", ""},
        {"mnuOptPack", "データ変更(PACK13000)(&P)", ""},
        {"mnuWinCas", "重ねて表示(&C)", "Shift+F5"},
        {"mnuWinHor", "上下に並べて表示(&T)", "Shift+F6"},
        {"mnuWinVer", "左右に並べて表示(&V)", ""},
        {"mnuWinArr", "アイコンの整列(&A)", ""},
        {"mnuWinIcon", "すべてアイコン化(&I)", ""},
        {"mnuHelpTop", "目次(&C)", "F1"},
        {"mnuHelpSearch", "キーワードで検索(&S)...", "Shift+F1"},
        {"mnuHelpHelp", "ヘルプの使い方(&H)", ""},
        {"mnuHelpAbout", "バージョン情報(&A)...", "F2"},
    };
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        QAction* a = window->action(it.item);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(it.caption));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(it.shortcut));
    }
    for (const char* toggle : {"mnuSetToolC", "mnuSetStatasC", "mnuSetWavC"})
        EXPECT_TRUE(window->action(toggle)->isChecked()) << toggle;
}

// A stored place from a larger screen, or a hand-edited one, still puts the window where
// the user can reach it.
TEST_F(MainWindowFixture, AStoredPlaceOffTheScreenIsBroughtBackOntoIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Places are in twips, 15 to a pixel. The first lies far beyond the right edge and above the
    // top, the second leaves a corner of about 50 x 20 pixels on the screen, and the third is 400
    // pixels wider and 300 higher than the screen, so moving alone cannot fit it.
    struct {
        int left, top, width, height;
    } cases[] = {{999999, -99999, 9600, 6000},
                 {(screen.right() - 50) * 15, (screen.bottom() - 20) * 15, 9600, 6000},
                 {0, 0, (screen.width() + 400) * 15, (screen.height() + 300) * 15}};
    for (const auto& c : cases) {
        p.settings.MainLeft = c.left;
        p.settings.MainTop = c.top;
        p.settings.MainWidth = c.width;
        p.settings.MainHeight = c.height;
        window->applySettings();
        EXPECT_TRUE(screen.contains(QRect(window->pos(), window->size())))
            << c.left << "," << c.top << " -> " << window->pos().x() << "," << window->pos().y()
            << " " << window->width() << "x" << window->height();
    }
}

TEST_F(MainWindowFixture, MenusStayOffUntilStartupIsDone) {
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(window->topMenu(i)->menuAction()->isEnabled());
    EXPECT_FALSE(enabled("mnuFileOpen"));
    startupDone();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(window->topMenu(i)->menuAction()->isEnabled());
}

TEST_F(MainWindowFixture, EnabledItemsFollowTheOpenWindows) {
    startupDone();
    // These need no open window: they are on before the file is opened and stay on with it.
    const char* always[] = {"mnuFileOpen", "mnuExit",      "mnuOptLog",    "mnuOptYui",
                            "mnuOptPack",  "mnuHelpTop",   "mnuHelpAbout", "mnuSetToolC",
                            "mnuPrintSet", "mnuPrintFont", "mnuSetFont"};
    // These need an open window, so they go on with the first one and off again with the last. The
    // test does not call UpdateMenuState in between: opening and closing have to refresh the menus
    // themselves.
    const char* withWindow[] = {
        "mnuFileClose", "mnuFileCloseAll", "mnuFileSave",   "mnuFileSaveAs",  "mnuFileSaveAll",
        "mnuEditCopy",  "mnuSetLib",       "mnuWinCas",     "mnuWinHor",      "mnuWinVer",
        "mnuWinArr",    "mnuWinIcon",      "mnuOptMacro",   "mnuOptMark",     "mnuPrint",
        "mnuSearchID",  "mnuSearchDate",   "mnuSearchSize", "mnuSearchAbout", "mnuSearchData",
        "mnuSearchFile"};

    for (const char* i : always)
        EXPECT_TRUE(enabled(i)) << i;
    for (const char* i : withWindow)
        EXPECT_FALSE(enabled(i)) << i;

    OpenFiles(p, sample("nifty_fgal3.dat"));
    ASSERT_EQ(windowsShown(), 1);
    for (const char* i : always)
        EXPECT_TRUE(enabled(i)) << i;
    for (const char* i : withWindow)
        EXPECT_TRUE(enabled(i)) << i;

    window->runCommand("mnuFileClose");
    EXPECT_EQ(windowsShown(), 0);
    for (const char* i : withWindow)
        EXPECT_FALSE(enabled(i)) << i;
}

TEST_F(MainWindowFixture, OpeningASampleShowsItsWindowAndRecentItem) {
    startupDone();
    EXPECT_FALSE(window->action("mnuFileOpen1")->isVisible());
    OpenFiles(p, sample("nifty_fgal3.dat"));
    ASSERT_EQ(windowsShown(), 1);
    QMdiSubWindow* sub = window->subWindow(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), p.forms[1].windowCaption());
    // The caption shows the file name in capitals, while the recent item below keeps it as it is
    // on disk.
    EXPECT_TRUE(sub->windowTitle().contains(QStringLiteral("NIFTY_FGAL3.DAT")));
    EXPECT_TRUE(sub->isMaximized());
    // State 2 is maximised, as the line above confirms. Setting 1 and reading it back shows that
    // both directions use the same numbering.
    EXPECT_EQ(window->windowState(1), 2);
    window->setWindowState(1, 1);
    EXPECT_EQ(window->windowState(1), 1);

    QAction* recent = window->action("mnuFileOpen1");
    EXPECT_TRUE(recent->isVisible());
    EXPECT_TRUE(recent->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(recent->text().endsWith(QStringLiteral("nifty_fgal3.dat")));
    EXPECT_FALSE(window->action("mnuFileOpen2")->isVisible());

    // The recent item opens its file again (a second window after the question).
    QString question;
    // The file is still open in window 1, so the command stops at a question before it opens a
    // second one.
    clickInNextBox(QStringLiteral("はい"), &question);
    window->runCommand("mnuFileOpen1");
    EXPECT_TRUE(question.contains(QStringLiteral("もう一つ開きますか？")));
    EXPECT_EQ(windowsShown(), 2);

    // The Window menu lists both.
    window->topMenu(4)->popup(QPoint(0, 0));
    QStringList listed;
    // A window entry begins with the & of its number and is not found by window->action under its
    // object name, so the menu's fixed commands drop out.
    for (QAction* a : window->topMenu(4)->actions())
        if (a->text().startsWith(u'&') && !a->isSeparator() &&
            !window->action(a->objectName().toStdString()))
            listed << a->text();
    window->topMenu(4)->hide();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], QStringLiteral("&1 ") + p.forms[1].windowCaption());

    EXPECT_EQ(p.status.hint, QStringLiteral("ウィンドウを重ねて表示します。"));

    // Ctrl+F4 belongs to the Edit menu's search, not to closing the window.
    int searches = 0;
    // Replaced by a counter, so the key is seen to arrive without a search starting.
    window->setCommand("mnuSearchAbout", [&searches] { ++searches; });
    QApplication::setActiveWindow(window.get());
    QWidget* view = window->mdiArea()->activeSubWindow()->widget();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(windowsShown(), 2);
}

TEST_F(MainWindowFixture, ClosingAChangedWindowAsksAndCancelKeepsIt) {
    startupDone();
    OpenFiles(p, sample("nifty_fgal3.dat"));
    ASSERT_EQ(windowsShown(), 1);
    // Set by hand, which leaves the title as it was; catalogueChanged is what brings the star into
    // it.
    p.forms[1].changed = true;
    window->catalogueChanged(1);
    QMdiSubWindow* sub = window->subWindow(1);
    EXPECT_TRUE(sub->windowTitle().startsWith(u'*'));

    QString question;
    clickInNextBox(QStringLiteral("キャンセル"), &question);
    sub->close();
    EXPECT_TRUE(question.contains(QStringLiteral("データが変更されています。保存しますか？")));
    EXPECT_EQ(windowsShown(), 1);
    EXPECT_TRUE(p.forms[1].inUse());

    // Emptied, so that a text found below can only come from the second box.
    question.clear();
    clickInNextBox(QStringLiteral("いいえ"), &question);
    sub->close();
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(windowsShown(), 0);
    // With いいえ the window closes and the slot is free again; after キャンセル above it was still in
    // use.
    EXPECT_FALSE(p.forms[1].inUse());
}

TEST_F(MainWindowFixture, CancelledShutdownKeepsTheMainWindowOpen) {
    startupDone();
    OpenFiles(p, sample("nifty_fgal3.dat"));
    OpenFiles(p, sample("pcvan_pcsoft32.dat"));
    ASSERT_EQ(windowsShown(), 2);
    // Only window 2 is changed. Exit closes window 1 without asking, then stops at window 2's
    // question, and cancelling that ends the whole shutdown.
    p.forms[2].changed = true;
    QString question;
    clickInNextBox(QStringLiteral("キャンセル"), &question);
    window->runCommand("mnuExit");
    EXPECT_FALSE(question.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(windowsShown(), 1); // the unchanged window closed before the question
    EXPECT_TRUE(p.forms[2].inUse());
}

// Closing a window leaves the one still shown as the current form, with its counters.
TEST_F(MainWindowFixture, ClosingAWindowMakesTheRemainingOneCurrent) {
    startupDone();
    OpenFiles(p, sample("nifty_fgal3.dat"));
    OpenFiles(p, sample("pcvan_pcsoft32.dat"));
    ASSERT_EQ(windowsShown(), 2);
    ASSERT_EQ(p.CurrentForm, 2);
    window->runCommand("mnuFileClose");
    // The remaining window may be activated through the event loop, so pending events are run
    // before the state is read.
    QApplication::processEvents();
    ASSERT_EQ(windowsShown(), 1);
    EXPECT_EQ(p.CurrentForm, 1);
    EXPECT_EQ(window->windowState(1),
              2); // the next window comes up maximised as the closed one was
    OpenFiles(p, sample("pcvan_pcsoft32.dat"));
    // Slot 2 was freed by the close and is used again for the new window.
    ASSERT_EQ(p.CurrentForm, 2);
    // The close box of the window behind: the active one stays, and stays current.
    window->subWindow(1)->close();
    QApplication::processEvents();
    ASSERT_EQ(windowsShown(), 1);
    EXPECT_EQ(p.CurrentForm, 2);
    const FormSlot& s = p.forms[2];
    // The expected text is built from slot 2's marks and the totals over the forms, so a counter
    // left over from the closed window would show.
    EXPECT_EQ(p.status.counters[1], counterText(s.existingMarks, p.forms.totals().existingMarks));
}

// Choosing a window from the Window menu, even a minimised one, puts the keyboard in it:
// the arrow keys then move its caret.
TEST_F(MainWindowFixture, WindowChosenFromTheListTakesTheKeys) {
    startupDone();
    // Without an active window QApplication::focusWidget gives null, and the focus check below
    // could not pass.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    OpenFiles(p, sample("nifty_fgal3.dat"));
    OpenFiles(p, sample("pcvan_pcsoft32.dat"));
    ASSERT_EQ(windowsShown(), 2);
    window->runCommand("mnuWinIcon");
    QApplication::processEvents();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuWin"));
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow(); // the list is built as the menu opens
    QAction* first = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("&1 ")))
            first = a;
    ASSERT_NE(first, nullptr);
    first->trigger();
    QApplication::processEvents();
    QWidget* view = window->subWindow(1)->widget();
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(p.CurrentForm, 1);
    // Sent to whatever has the focus, as a real key would be. With no focus it goes to the main
    // window, so the test fails at its checks instead of on a null widget.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                    Qt::Key_Down);
    EXPECT_EQ(p.forms[1].caretRow, 1);
}

TEST_F(MainWindowFixture, ToolbarButtonsRunTheirMenuCommands) {
    startupDone();
    OpenFiles(p, sample("nifty_fgal3.dat"));
    OpenFiles(p, sample("pcvan_pcsoft32.dat"));
    ASSERT_EQ(windowsShown(), 2);
    ASSERT_EQ(window->windowState(2), 2);
    // The signal is emitted directly, which tests the way from a button number to its menu command
    // without depending on where the button lies. Cascading brings both windows to the normal
    // state, 0; window 2 was maximised before.
    Q_EMIT window->toolbar()->commandRequested(33); // 重ねて表示
    EXPECT_EQ(window->windowState(1), 0);
    EXPECT_EQ(window->windowState(2), 0);
    Q_EMIT window->toolbar()->commandRequested(2); // すべて閉じる
    EXPECT_EQ(windowsShown(), 0);
}

// A button whose menu item has no command (yet) is greyed like its item, and runs nothing.
TEST_F(MainWindowFixture, ButtonOfACommandNotBuiltIsGreyedLikeItsItem) {
    startupDone();
    int runs = 0;
    // An empty function takes the command away; the item and the button both follow at once,
    // without a call to UpdateMenuState from the test.
    window->setCommand("mnuPrintSet", {});
    EXPECT_FALSE(window->action("mnuPrintSet")->isEnabled());
    EXPECT_FALSE(ButtonEnabled(p, 7)); // プリンタの設定, otherwise always enabled
    p.settings.ToolbarLayout = {7, 99};
    // The bar is laid out again after the setting changes, so that frameRect below gives the new
    // places.
    window->toolbar()->layOut();
    const QRect frame = window->toolbar()->frameRect(7);
    ASSERT_FALSE(frame.isEmpty());
    auto click = [&] {
        QTest::mousePress(window->toolbar(), Qt::LeftButton, {}, frame.center());
        QTest::mouseRelease(window->toolbar(), Qt::LeftButton, {}, frame.center());
    };
    // This click meets a button without a command; the same click after setCommand brings runs
    // from 0 to 1, which also shows that the position hits the button.
    click();
    window->setCommand("mnuPrintSet", [&] { ++runs; });
    EXPECT_TRUE(ButtonEnabled(p, 7));
    EXPECT_EQ(runs, 0);
    click();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowFixture, SettingsTogglesHideTheBarsAndKeepTheirState) {
    startupDone();
    // Each toggle command flips its setting, and the bar and the check mark have to agree with it.
    // Running mnuSetToolC again at the end brings the toolbar back.
    window->runCommand("mnuSetToolC");
    EXPECT_FALSE(p.settings.toolbarVisible);
    EXPECT_FALSE(window->toolbar()->isVisible());
    EXPECT_FALSE(window->action("mnuSetToolC")->isChecked());
    window->runCommand("mnuSetStatasC");
    EXPECT_FALSE(p.settings.statusBarVisible);
    window->runCommand("mnuSetWavC");
    EXPECT_FALSE(p.settings.soundOn);
    EXPECT_FALSE(window->action("mnuSetWavC")->isChecked());
    window->runCommand("mnuSetToolC");
    EXPECT_TRUE(window->toolbar()->isVisible());
}

TEST_F(MainWindowFixture, GeometryIsKeptInTwipsAndOnlyWhenNormal) {
    window->resize(700, 500);
    QCoreApplication::processEvents();
    // At 15 twips to a pixel, 700 x 500 pixels are stored as 10500 x 7500.
    EXPECT_EQ(p.settings.MainWidth, 700 * 15);
    EXPECT_EQ(p.settings.MainHeight, 500 * 15);
    EXPECT_EQ(p.mainWindow.width, 700 * 15);
    EXPECT_EQ(p.settings.MainWindowState, 0);
    window->showMaximized();
    QCoreApplication::processEvents();
    // The state changes to 2 but the width stays 10500, so the normal size is not lost while the
    // window is maximised.
    EXPECT_EQ(p.settings.MainWindowState, 2);
    EXPECT_EQ(p.settings.MainWidth, 700 * 15);
}

// The library information dialog that the loader opens shows the normal pointer, though the
// loading around it shows the hourglass; so does any other modal window opened during a
// long operation. The hourglass comes back when they close and is gone at the end.
TEST_F(MainWindowFixture, ModalWindowsShowTheNormalPointerDuringTheHourglass) {
    startupDone();
    // The content names no network, so the loader has to ask through the library information
    // dialog.
    const QString path = dir.write(QStringLiteral("nonet.dat"), "   1  entry\r\n");
    // QApplication::overrideCursor is null when no override is set, which counts here as the
    // normal arrow.
    const auto pointer = [] {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                              : Qt::ArrowCursor;
    };
    // A shape that neither outcome gives, so a handler that never ran cannot pass for an arrow.
    Qt::CursorShape during = Qt::BlankCursor;
    onNextModal([&](QWidget* w) {
        during = pointer();
        // The handler gets a plain QWidget; reject is called by name, which works for any QDialog
        // because it is a slot.
        QMetaObject::invokeMethod(w, "reject");
    });
    OpenFiles(p, path);
    EXPECT_EQ(during, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The second part opens a plain QDialog that knows nothing of the program, so the pointer has
    // to be changed for modal windows in general and not by one dialog's own code.
    platform.beginWait();
    QDialog plain(window.get());
    during = Qt::BlankCursor;
    onNextModal([&](QWidget* w) {
        during = pointer();
        QMetaObject::invokeMethod(w, "reject");
    });
    plain.exec();
    EXPECT_EQ(during, Qt::ArrowCursor);
    // Still between beginWait and endWait, so the hourglass has to be back once the dialog is
    // closed.
    EXPECT_EQ(pointer(), Qt::WaitCursor);
    platform.endWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Dialogs centre themselves over the main window's inner area: the area below the toolbar
// and above the status bar, which grows when a bar is hidden.
TEST_F(MainWindowFixture, DialogPlacementUsesTheInnerArea) {
    startupDone();
    window->resize(900, 640);
    QCoreApplication::processEvents();
    const QWidget* inner = window->mdiArea();
    // The subwindow area is what the toolbar and the status bar leave; its size in pixels times 15
    // has to match the stored twips.
    EXPECT_EQ(p.mainWindow.innerWidth, inner->width() * 15);
    EXPECT_EQ(p.mainWindow.innerHeight, inner->height() * 15);
    EXPECT_LT(p.mainWindow.innerHeight, p.mainWindow.height);
    const int withBars = p.mainWindow.innerHeight;
    window->runCommand("mnuSetToolC");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.mainWindow.innerHeight, inner->height() * 15);
    EXPECT_GT(p.mainWindow.innerHeight, withBars);
    window->runCommand("mnuSetToolC");
}

// An "&" in a recent file's path shows in the menu item, the button's tip and the status
// hint as it is. Each file is opened in turn and so becomes the first recent entry.
TEST_F(MainWindowFixture, AnAmpersandInARecentPathShowsEverywhere) {
    startupDone();
    // Button 9 opens the first recent file, as its hint below shows. Button 10 only serves as a
    // place to move the pointer away to.
    const ButtonPlace& b = window->toolbar()->logic().place(9);
    ASSERT_TRUE(b.shown());
    const ButtonPlace& other = window->toolbar()->logic().place(10);
    ASSERT_TRUE(other.shown());
    const auto hoverOver = [this](const ButtonPlace& at) {
        // Frame places are in twips. Adding 180, or 12 pixels, aims inside the button instead of
        // at its edge: a frame at 600 gives (600 + 180) / 15 = 52.
        QTest::mouseMove(window->toolbar(),
                         QPoint((at.frameLeft + 180) / 15, (at.frameTop + 180) / 15));
        QCoreApplication::processEvents();
    };
    // In a Qt menu caption a single & marks the mnemonic and && shows one, so each & of the name
    // is doubled there: a&&b.dat becomes a&&&&b.dat. The tip and the hint are compared with the
    // plain path.
    const struct {
        const char16_t* name;
        const char16_t* menuName; // the name as the menu item's caption holds it
    } cases[] = {
        {u"r&d.dat", u"r&&d.dat"},
        {u"a&&b.dat", u"a&&&&b.dat"},
        {u"&lead.dat", u"&&lead.dat"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.file(name);
        // A real catalogue is copied under each name, so each path is a new one for the recent
        // list.
        ASSERT_TRUE(QFile::copy(sample("nifty_fgal3.dat"), path));
        OpenFiles(p, path);
        EXPECT_EQ(window->action("mnuFileOpen1")->text(),
                  QStringLiteral("&1 ") + dir.path() + u'/' + QString::fromUtf16(c.menuName));

        hoverOver(other); // off the button first, so that coming back shows it anew
        hoverOver(b);
        EXPECT_EQ(window->statusBarWidget()->hintLabel()->text(),
                  QStringLiteral("「1 ") + path + QStringLiteral("」を開きます。"));
        QStringList tips;
        for (const QLabel* l : window->toolbar()->findChildren<QLabel*>())
            tips << l->text();
        EXPECT_TRUE(tips.contains(QStringLiteral("1 ") + path)) << tips.join(u'|').toStdString();
    }
}

// Sees whether the application was told to quit on its own, and keeps it running.
struct QuitWatcher : QObject {
    bool quitPosted = false;
    // Returning true swallows the Quit event, so the event loop goes on and the rest of the test
    // can run; other events pass through.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == qApp && e->type() == QEvent::Quit) {
            quitPosted = true;
            return true;
        }
        return false;
    }
};

TEST_F(MainWindowFixture, AnsweringTheSearchRunsQuestionsLeavesTheProgramRunning) {
    startupDone();
    OpenFiles(p, sample("people_music.dat")); // no ID column: the run says so and asks
    QuitWatcher watcher;
    qApp->installEventFilter(&watcher);
    QStringList texts;
    // Starts true and is combined at each box, so one box answered with the main window in view
    // makes it false for good.
    bool mainHidden = true;
    QElapsedTimer waited;
    waited.start();
    // RunSearch blocks while a box is open, so nothing after it can answer. The timer keeps firing
    // in the box's nested event loop and looks every 10 ms for an open box.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // A run hides the main window once it has lasted a while: each box is answered
        // only then, so that it closes while the main window is hidden.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The 5000 ms count from the start, not from each box. After them a box is answered even
        // with the main window in view, so the test fails at mainHidden instead of hanging.
        if (!box || (window->isVisible() && waited.elapsed() < 5000))
            return;
        texts << box->text();
        mainHidden = mainHidden && !window->isVisible();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == u"OK" || b->text() == u"はい(&Y)") {
                b->click();
                return;
            }
        ADD_FAILURE() << "no OK or はい in " << box->text().toStdString();
        // Closes a box with no known button, so the run does not wait on it.
        box->reject();
    });
    answer.start();
    // The search starts inside a running exec, where closing the last window could post a Quit.
    // The exit call ends that loop directly and sends no Quit event, so it cannot trip the
    // watcher.
    QTimer::singleShot(0, [&] {
        SearchRequest r;
        r.SearchMode = 12;
        r.SearchCriteria[0] = QStringLiteral("GBB");
        RunSearch(p, r);
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    qApp->removeEventFilter(&watcher);
    EXPECT_TRUE(mainHidden);
    // The order counts as well: the notice about the missing field comes first, the question about
    // stopping the search second, and no third box follows.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("開いているデータにはこの検索項目がありません。"),
                                  QStringLiteral("検索を中止してもいいですか？")}));
    // Closing a box while the main window is hidden is not closing the program's last window.
    EXPECT_FALSE(watcher.quitPosted);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace kestrin
