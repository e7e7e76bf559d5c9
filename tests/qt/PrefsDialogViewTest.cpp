// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the four settings dialogs, and how the main window runs them.
#include "qt/views/NetAddDialogView.h"
#include "qt/views/OthersDialogView.h"
#include "qt/views/SoundDialogView.h"
#include "qt/views/ToolbarDialogView.h"

#include "catalogue/LibraryInfoDialog.h"
#include "frame/MenuEnabling.h"
#include "prefs/NetAddDialog.h"
#include "prefs/OthersDialog.h"
#include "prefs/SoundDialog.h"
#include "prefs/ToolbarDialog.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/LibraryInfoDialogView.h"
#include "qt/views/MainWindow.h"
#include "qt/widgets/InsertModeLineEdit.h"
#include "qt/widgets/ToolbarWidget.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Exercises the settings dialogs at two levels. Most tests build a dialog object on a program with
// a fake platform, load it, put its view on top, act on the widgets and then check the program's
// settings and what was written to the fake store. The sound tests add a folder of sound files for
// the dialog to find. The last tests run the dialogs from a real main window, where a command does
// not return until its dialog closes, so the simulated user has to be set up before the command is
// run.
class PrefsDialogViewTest : public ::testing::Test {
protected:
    PrefsDialogViewTest() {
        p.setFrame(&frame);
        p.mainWindow = {1500, 1200, 12000, 9000, 11880, 8000};
        // Button numbers in toolbar order, where 98 is a separator and 99 ends the list without
        // being shown. This layout therefore gives three rows: 終了 (14), a line and 開く (0).
        p.settings.ToolbarLayout = {14, 98, 0, 99};
    }
    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(PrefsDialogViewTest, OtherSettingsShowsElevenWholeBoxesAndOkAfterAClick) {
    // Set before load, so that box 8 is already ticked when the view opens.
    p.settings.options.WavPro = true;
    OthersDialog d(p);
    d.load();
    OthersDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("その他の設定"));
    EXPECT_EQ(view.findChild<QGroupBox*>()->title(), QStringLiteral("設定(&S)"));
    EXPECT_EQ(view.helpContext(), 8);
    const QString captions[11] = {
        QStringLiteral("複数起動するようにする。(&A)"),
        QStringLiteral("タイトルロゴを表示しない。(&B)"),
        QStringLiteral("ボタンの名前を表示しない。(&C)"),
        QStringLiteral("子ウィンドウを標準の大きさで表示する。(&D)"),
        QStringLiteral("開いたファイルをメニューに記憶しない。(&E)"),
        QStringLiteral("保存したファイルをメニューに記憶しない。(&F)"),
        QStringLiteral("バックファイルを残す。(&G)"),
        QStringLiteral("ファイル保存後、マークを変更(赤->青)する。(&H)"),
        QStringLiteral("Windows3.1ﾗｲｸなサウンド設定を使用する。(&I)"),
        QStringLiteral("終了時の表示位置を記憶しない。(&J)"),
        QStringLiteral("終了時に開いていたファイルを起動時に開く(&K)"),
    };
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.box(i)->text(), captions[i]);
        // A box narrower than its size hint would cut its caption off.
        EXPECT_GE(view.box(i)->width(), view.box(i)->sizeHint().width());
        if (i > 0) // stacked, to the rounding of twips to pixels
            EXPECT_NEAR(view.box(i)->y(), view.box(i - 1)->y() + view.box(i - 1)->height(), 1);
    }
    // The first box stands below the frame's line, not on it.
    EXPECT_GE(view.box(0)->y(), view.findChild<QGroupBox*>()->contentsRect().top());
    EXPECT_TRUE(view.box(8)->isChecked());
    EXPECT_LE(view.okButton()->geometry().bottom(), view.height());
    // OK stays disabled until something has been changed; the tick that came from the settings
    // does not count as a change.
    EXPECT_FALSE(view.okButton()->isEnabled());
    view.box(1)->click();
    EXPECT_TRUE(view.okButton()->isEnabled());
    view.okButton()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    // The caption of box 1 says that the logo is not shown, and ticking it turns TitleLogo on. The
    // option records the tick, so true, stored as 1, means no logo.
    EXPECT_TRUE(p.settings.options.TitleLogo);
    EXPECT_EQ(fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("Settei"),
                              QStringLiteral("TitleLogo")),
              QStringLiteral("1"));
}

TEST_F(PrefsDialogViewTest, OtherSettingsEscDiscardsTheClicks) {
    OthersDialog d(p);
    d.load();
    OthersDialogView view(p, d);
    view.show();
    view.box(6)->click();
    test::key(view.box(6), Qt::Key_Escape);
    EXPECT_EQ(view.result(), QDialog::Rejected);
    EXPECT_FALSE(p.settings.options.BackFile);
    // Nothing at all may have been written, not even unchanged values.
    EXPECT_EQ(fake.store.size(), 0u);
}

TEST_F(PrefsDialogViewTest, ToolbarListsFollowDoubleClicksEnterAndTheButtons) {
    ToolbarDialog d(p);
    d.load();
    ToolbarDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("ツールバーの設定"));
    EXPECT_EQ(view.helpContext(), 4);
    ASSERT_EQ(view.shownList()->count(), 3);
    EXPECT_EQ(view.shownList()->item(1)->text(), QStringLiteral("  ----------  "));
    EXPECT_EQ(view.hiddenList()->count(), 37);
    EXPECT_EQ(view.hiddenList()->findItems(QStringLiteral("1 (ﾅｼ)"), Qt::MatchExactly).size(), 1)
        << "a recent-file button's name shows without its access-key sign";
    EXPECT_FALSE(view.okButton()->isEnabled());

    // Enter in List1 hides the selected button; it is consumed, OK is not pressed.
    view.shownList()->setCurrentRow(2);
    view.shownList()->setFocus();
    test::key(view.shownList(), Qt::Key_Return);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.shownList()->count(), 2);
    // A hidden button goes to the end of the other list, whatever its number.
    EXPECT_EQ(view.hiddenList()->item(view.hiddenList()->count() - 1)->text(),
              QStringLiteral("開く"));
    EXPECT_TRUE(view.okButton()->isEnabled());

    // A double click in List2 shows a button before List1's selection.
    view.shownList()->setCurrentRow(0);
    // Emitting the signal by hand does not move the current row, so the row is selected first, as
    // a real double click would do.
    view.hiddenList()->setCurrentRow(0);
    QListWidgetItem* first = view.hiddenList()->item(0);
    Q_EMIT view.hiddenList()->itemDoubleClicked(first);
    EXPECT_EQ(view.shownList()->item(0)->text(), QStringLiteral("閉じる"));
    view.editButton(4)->click(); // ↓ moves the selected 終了
    // The new button went in before the selected 終了, giving 閉じる, 終了, line, and the selection
    // stayed with 終了. Moving it down swaps it with the line, so the order is now 閉じる, line, 終了,
    // which is saved below as 1,98,14 and the closing 99.
    EXPECT_EQ(view.shownList()->item(1)->text(), QStringLiteral("  ----------  "));
    EXPECT_EQ(view.shownList()->item(2)->text(), QStringLiteral("終了"));
    view.okButton()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("Settei"),
                              QStringLiteral("ToolBar")),
              QStringLiteral("1,98,14,99"));
}

TEST_F(PrefsDialogViewTest, NetAddNumberBoxesRefuseWhatTheyMustAndPagesTurn) {
    NetAddDialog d(p);
    d.load();
    NetAddDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("使用ネットの追加"));
    EXPECT_EQ(view.frame()->title(), QStringLiteral("設定 (1)"));
    EXPECT_EQ(view.helpContext(), 102);
    EXPECT_EQ(view.scrollBar()->minimum(), 1);
    EXPECT_EQ(view.scrollBar()->maximum(), 10);
    view.scrollBar()->setValue(6);
    EXPECT_EQ(view.frame()->title(), QStringLiteral("設定 (6)"));
    EXPECT_TRUE(view.textBox(0)->text().isEmpty());
    // The number boxes of a field can be used only once its check box is ticked.
    EXPECT_FALSE(view.textBox(2)->isEnabled());

    test::type(view.textBox(0), QStringLiteral("MyNet"));
    view.checkBox(0)->click();
    EXPECT_TRUE(view.textBox(2)->isEnabled());
    InsertModeLineEdit* start = view.textBox(2);
    start->clear();
    // The letter and the dash are refused and the box is full after four digits, so 1, 2, 3 and 4
    // remain and 567 is dropped.
    test::type(start, QStringLiteral("1a2-34567"));
    EXPECT_EQ(start->text(), QStringLiteral("1234"));
    InsertModeLineEdit* count = view.textBox(8);
    count->clear();
    // Pasting has to obey the same rules as typing. The full-width ２ is refused although it is a
    // digit, and so is the x; of the remaining 099999 the first four digits fit, which gives 0999.
    QApplication::clipboard()->setText(QStringLiteral("２0x99999"));
    count->paste();
    EXPECT_EQ(count->text(), QStringLiteral("0999"));
    // The scroll bar and the program's nets count from 1 but the dialog's working copies count
    // from 0, so page 6 is work[5] here and nets[6] after OK. The text 0999 is read as the number
    // 999.
    EXPECT_EQ(d.work[5].field(DataNameField).start, 1234);
    EXPECT_EQ(d.work[5].field(DataNameField).length, 999);

    // Turning to another page and back shows that the entries are kept per page before OK is
    // pressed.
    view.scrollBar()->setValue(1);
    EXPECT_EQ(view.textBox(0)->text(), QStringLiteral("NIFTY-Serve"));
    view.scrollBar()->setValue(6);
    EXPECT_EQ(view.textBox(0)->text(), QStringLiteral("MyNet"));
    view.okButton()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(p.nets[6].name, QStringLiteral("MyNet"));
}

class SoundViewTest : public PrefsDialogViewTest {
protected:
    // Lays out a small data folder and points KESTRIN_DATA at it before a test creates its dialog.
    // The files hold only the letters RIFF, because the checks look at names and paths and the
    // fake platform just records what is played.
    SoundViewTest() {
        for (const char* f :
             {"sounds/media/chord.wav", "sounds/media/tada.wav", "sounds/media/more/deep.wav"})
            dir.write(QStringLiteral("data/") + QString::fromLatin1(f), "RIFF");
        qputenv("KESTRIN_DATA", dir.file(QStringLiteral("data")).toUtf8());
    }
    // The variable belongs to the whole process, so it is removed again; otherwise later tests
    // would look in a temporary folder that is gone.
    ~SoundViewTest() override { qunsetenv("KESTRIN_DATA"); }
};

TEST_F(SoundViewTest, PropertySheetChoosesASoundForSearchEnd) {
    SoundDialog d(p);
    d.load();
    SoundDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ"));
    EXPECT_EQ(view.findChild<QTabWidget*>()->tabText(0), QStringLiteral("ｻｳﾝﾄﾞ"));
    EXPECT_EQ(view.helpContext(), 6);
    ASSERT_EQ(view.eventList()->count(), 16);
    EXPECT_EQ(view.soundCombo()->count(), 3);
    // With no event selected there is no sound to show or play.
    EXPECT_TRUE(view.previewPicture()->isHidden());
    EXPECT_FALSE(view.playButton()->isEnabled());

    view.eventList()->setCurrentRow(5); // 検索終了: tada.wav
    EXPECT_EQ(view.soundCombo()->currentText(), QStringLiteral("tada.wav"));
    EXPECT_FALSE(view.previewPicture()->isHidden());
    EXPECT_TRUE(view.playButton()->isEnabled());
    view.soundCombo()->setCurrentIndex(view.soundCombo()->findText(QStringLiteral("chord.wav")));
    // QComboBox emits activated only when the user picks an entry, not when the index is set from
    // code, so the signal is sent by hand.
    Q_EMIT view.soundCombo()->activated(view.soundCombo()->currentIndex());
    view.playButton()->click();
    EXPECT_TRUE(view.stopButton()->isEnabled()) << "playing";
    // The stop button remains enabled until the fake platform's timers are fired, which makes the
    // end of playing predictable.
    fake.fireTimers(100);
    EXPECT_TRUE(fake.sounds.back().endsWith(QStringLiteral("sounds/media/chord.wav")));
    EXPECT_FALSE(view.stopButton()->isEnabled());
    view.okButton()->click();
    // The store keeps the path relative to the sounds folder, while the path played above is the
    // longer one.
    EXPECT_TRUE(fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("Sounds"),
                                QStringLiteral("SearchEnd")) == QStringLiteral("media/chord.wav"));
}

TEST_F(SoundViewTest, OlderStyleWalksIntoAFolderAndTheBoxSwitchesSounds) {
    // This option makes the same view class appear in its older style, with another title, a file
    // list in place of the combo box and its own help page, 5 instead of 6.
    p.settings.options.WavPro = true;
    SoundDialog d(p);
    // Replaced before load so that the list has exactly one drive entry, whatever the machine has
    // mounted.
    d.driveRoots = [] { return QStringList({QStringLiteral("/")}); };
    d.load();
    SoundDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("サウンドの設定"));
    EXPECT_EQ(view.helpContext(), 5);
    EXPECT_TRUE(view.enableBox()->isChecked());
    QStringList entries;
    for (int i = 0; i < view.fileList()->count(); ++i)
        entries << view.fileList()->item(i)->text();
    // The order is part of the check: no sound, drives, the parent folder, subfolders, then sound
    // files.
    EXPECT_EQ(entries, QStringList({"<なし>", "[-/-]", "[..]", "[more]", "chord.wav", "tada.wav"}));
    EXPECT_TRUE(view.folderLabel()->text().endsWith(QStringLiteral("/sounds/media")));

    // The event is chosen first, because the file picked afterwards is assigned to the selected
    // event.
    view.eventList()->setCurrentRow(5);
    view.fileList()->setCurrentRow(int(entries.indexOf(QStringLiteral("[more]"))));
    view.fileList()->setFocus();
    test::key(view.fileList(), Qt::Key_Return);
    EXPECT_TRUE(view.isVisible()) << "Enter in the file list is consumed";
    EXPECT_TRUE(view.folderLabel()->text().endsWith(QStringLiteral("/sounds/media/more")));
    view.fileList()->setCurrentRow(view.fileList()->row(
        view.fileList()->findItems(QStringLiteral("deep.wav"), Qt::MatchExactly)[0]));
    view.testButton()->click();
    EXPECT_TRUE(fake.sounds.back().endsWith(QStringLiteral("/more/deep.wav")));
    view.helpButton()->click();
    EXPECT_EQ(fake.helpCalls.back().context, 5);
    view.enableBox()->click();
    view.okButton()->click();
    EXPECT_FALSE(p.settings.soundOn);
    // The choice is saved even though sounds have just been switched off, and it keeps the
    // subfolder more in its path.
    EXPECT_TRUE(fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("Sounds"),
                                QStringLiteral("SearchEnd")) ==
                QStringLiteral("media/more/deep.wav"));
}

// The main window runs the dialogs from its menu, rebuilds the toolbar after its dialog and
// lets the library information dialog add nets.
struct PrefsMainWindowTest : test::MainWindowFixture {
    void SetUp() override { showWindow(true); }
};

TEST_F(PrefsMainWindowTest, ToolbarDialogOkChangesTheToolbarAtOnce) {
    // An empty rectangle means that the button is not on the toolbar, so button 0 must have one
    // before the dialog removes it.
    ASSERT_FALSE(window->toolbar()->frameRect(0).isEmpty());
    // Has to be set up before runCommand, which stays in the dialog's own event loop until this
    // callback has closed it.
    test::onNextModal([](QWidget* w) {
        auto* view = qobject_cast<ToolbarDialogView*>(w);
        ASSERT_NE(view, nullptr);
        view->shownList()->setCurrentRow(2); // 開く
        view->editButton(0)->click();
        view->okButton()->click();
    });
    window->runCommand("mnuSetTool");
    EXPECT_TRUE(window->toolbar()->frameRect(0).isEmpty()) << "開く is gone";
    EXPECT_FALSE(window->toolbar()->frameRect(1).isEmpty());
    EXPECT_TRUE(window->toolbar()->isVisible());
}

TEST_F(PrefsMainWindowTest, EverySettingsItemOpensItsDialog) {
    for (const char* item : {"mnuSetOther", "mnuSetWav", "mnuSetNet"}) {
        SCOPED_TRACE(item);
        // Declared anew for each item, so a dialog seen for one item cannot hide that the next one
        // opened none.
        bool seen = false;
        test::onNextModal([&seen](QWidget* w) {
            seen = qobject_cast<ProgramDialog*>(w) != nullptr;
            static_cast<QDialog*>(w)->reject();
        });
        window->runCommand(item);
        EXPECT_TRUE(seen);
    }
}

TEST_F(PrefsMainWindowTest, LibraryDialogAddsANetThatCanBeChosenAtOnce) {
    p.forms[1].caption = QStringLiteral("NIFTY-Serve [A.DAT]");
    p.forms[1].net = 1;
    p.CurrentForm = 1;
    // Filled inside the callback and checked after the command has returned, when the dialog is no
    // longer open.
    QStringList offered;
    test::onNextModal([&offered](QWidget* w) {
        auto* info = qobject_cast<LibraryInfoDialogView*>(w);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->addNetButton()->isEnabled());
        // A second simulated user for the dialog opened from within the first. It is set up before
        // the click, since the click returns only when the inner dialog has closed; the list read
        // after it therefore already includes the new net.
        test::onNextModal([](QWidget* n) {
            auto* nets = qobject_cast<NetAddDialogView*>(n);
            ASSERT_NE(nets, nullptr);
            nets->scrollBar()->setValue(6);
            test::type(nets->textBox(0), QStringLiteral("MyNet"));
            nets->okButton()->click();
        });
        info->addNetButton()->click();
        for (int i = 0; i < info->netList()->count(); ++i)
            offered << info->netList()->itemText(i);
        info->reject();
    });
    LibraryInfoCommand(p); // as the menu item runs it
    EXPECT_TRUE(offered.contains(QStringLiteral("MyNet"))) << offered.join(u',').toStdString();
}

} // namespace
} // namespace kestrin
