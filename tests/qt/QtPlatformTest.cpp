// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/QtPlatform.h"

#include "platform/FileSelection.h"
#include "qt/platform/HelpWindow.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include "ModalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kestrin {
namespace {

using test::onNextModal;

// The input is a row of description and pattern pairs, all parted by "|"; each pair becomes one Qt
// name filter, with the pattern in brackets at the end.
TEST(QtPlatformFilters, PairsBecomeNameFilters) {
    EXPECT_EQ(
        QtPlatform::nameFilters(QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.DAT)|*.dat|消去ﾌｧｲﾙ(KQ*.DAT)|kq*.dat")),
        (QStringList{QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.DAT) (*.dat)"),
                     QStringLiteral("消去ﾌｧｲﾙ(KQ*.DAT) (kq*.dat)")}));
    // Several patterns in one pair are parted by ";", but Qt wants blanks between them. An empty
    // input gives an empty list.
    EXPECT_EQ(QtPlatform::nameFilters(QStringLiteral("ｻｳﾝﾄﾞ|*.wav;*.mid")),
              QStringList{QStringLiteral("ｻｳﾝﾄﾞ (*.wav *.mid)")});
    EXPECT_TRUE(QtPlatform::nameFilters(QString()).isEmpty());
    // "*.*" is every file, also one without a dot.
    EXPECT_EQ(QtPlatform::nameFilters(QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*")),
              QStringList{QStringLiteral("すべてのﾌｧｲﾙ (*.*) (*)")});
}

// The temporary folder is declared first because the platform keeps its configuration inside it;
// members are destroyed in reverse, so the platform goes before its folder.
struct QtPlatformFixture : ::testing::Test {
    test::TempDir dir;
    QtPlatform platform{dir.file(QStringLiteral("config"))};
};

TEST_F(QtPlatformFixture, MessageBoxAnswersWithOurAnswerAndHonoursTheDefault) {
    // defaultButton counts from 1 in the order of the buttons' names: 2 in YesNo is "いいえ(&N)".
    // Except for the single OK button, each case clicks a button other than the default, so an
    // answer taken from the default would be noticed.
    struct {
        Buttons buttons;
        int defaultButton;
        QString expectedDefault;
        QString click;
        Answer answer;
    } cases[] = {
        {Buttons::YesNo, 2, QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)"), Answer::Yes},
        {Buttons::YesNoCancel, 1, QStringLiteral("はい(&Y)"), QStringLiteral("キャンセル"),
         Answer::Cancel},
        {Buttons::YesNoCancel, 1, QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
         Answer::No},
        {Buttons::Ok, 1, QStringLiteral("OK"), QStringLiteral("OK"), Answer::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click.toStdString());
        QString seenDefault;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // Read inside the callback, while the box is still open; the values are checked after
            // messageBox has returned.
            seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            seenIcon = box->icon();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.click)
                    b->click();
        });
        const Answer a = platform.messageBox(
            {QStringLiteral("質問"), Icon::Question, c.buttons, c.defaultButton, {}});
        EXPECT_EQ(a, c.answer);
        EXPECT_EQ(seenDefault, c.expectedDefault);
        EXPECT_EQ(seenIcon, QMessageBox::Question);
    }
}

TEST_F(QtPlatformFixture, ABoxWithoutAWindowOfOursOnTheScreenComesToTheFront) {
    QWidget hiddenMain;
    // The platform is given a main window that is not yet shown. The first pass expects a box
    // without an owner that stays on top; the second, with the window visible, an ordinary box
    // owned by it.
    platform.setParentWidget(&hiddenMain);
    for (bool mainShown : {false, true}) {
        SCOPED_TRACE(mainShown);
        if (mainShown)
            hiddenMain.show();
        bool onTop = false;
        QWidget* owner = nullptr;
        onNextModal([&](QWidget* w) {
            onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            owner = w->parentWidget();
            qobject_cast<QMessageBox*>(w)->buttons().front()->click();
        });
        platform.messageBox({QStringLiteral("x"), Icon::Critical, Buttons::Ok, 1, {}});
        EXPECT_EQ(onTop, !mainShown);
        EXPECT_EQ(owner, mainShown ? &hiddenMain : nullptr);
    }
    // The widget is a local of this test and the platform lives longer, so the pointer is taken
    // back before the widget goes.
    platform.setParentWidget(nullptr);
}

TEST_F(QtPlatformFixture, InputBoxReturnsTheTextOrNothingWhenCancelled) {
    onNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kestrin")) << "titled by the program's name";
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("FGAL/3"));
        // accept is called by its name because w is only known as a QWidget, which has no such
        // method.
        QMetaObject::invokeMethod(w, "accept");
    });
    EXPECT_EQ(platform.inputBox(QStringLiteral("コマンド"), QString(), QString()),
              std::optional<QString>(QStringLiteral("FGAL/3")));
    // Cancelling gives nullopt and not the proposed "x", so callers can tell a cancelled box from
    // any text, even an empty one.
    onNextModal([](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); });
    EXPECT_EQ(platform.inputBox(QStringLiteral("コマンド"), QString(), QStringLiteral("x")),
              std::nullopt);
}

TEST_F(QtPlatformFixture, OpenDialogGivesSeveralFilesAsFolderAndNames) {
    dir.write(QStringLiteral("a.dat"), "x");
    dir.write(QStringLiteral("B.DAT"), "x");
    FileDialogRequest r;
    r.filter = QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.DAT)|*.dat|すべてのﾌｧｲﾙ (*.*)|*.*");
    r.filterIndex = 1;
    r.initialDir = dir.path();
    r.multiSelect = true;
    QString shownFilter;
    onNextModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        shownFilter = d->selectedNameFilter();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Several names are typed the way Qt's file dialog writes them itself, each in quotes with
        // a blank between.
        edit->setText(QStringLiteral("\"a.dat\" \"B.DAT\""));
        QMetaObject::invokeMethod(d, "accept");
    });
    const FileDialogResult res = platform.openFileDialog(r);
    ASSERT_TRUE(res.chosen());
    // The user reads the description alone; it already names its pattern.
    EXPECT_EQ(shownFilter, QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.DAT)"));
    // Several files come back in one string parted by null characters: the folder first, then the
    // bare names. Two files therefore give three parts.
    const QStringList parts = res.text.split(QChar(0));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], dir.path());
    EXPECT_EQ(QStringList(parts.mid(1)),
              (QStringList{QStringLiteral("a.dat"), QStringLiteral("B.DAT")}));

    // The same request is used again; a rejected dialog has to report cancelled() and not an
    // earlier choice.
    onNextModal([](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); });
    EXPECT_TRUE(platform.openFileDialog(r).cancelled());
}

// Under "すべてのﾌｧｲﾙ (*.*)" the dialog lists a file without a dot, usable like any other.
TEST_F(QtPlatformFixture, AllFilesFilterListsFilesWithoutADot) {
    dir.write(QStringLiteral("capture"), "x");
    dir.write(QStringLiteral("a.dat"), "x");
    FileDialogRequest r;
    r.filter = QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.DAT)|*.dat|すべてのﾌｧｲﾙ (*.*)|*.*");
    // Filters are counted from 1, so 2 selects "すべてのﾌｧｲﾙ (*.*)".
    r.filterIndex = 2;
    r.initialDir = dir.path();
    QStringList listed;
    onNextModal([&](QWidget* w) {
        auto* view = w->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        // The dialog's model reads the folder in the background, so the rows may not be there when
        // the dialog opens. The wait ends as soon as both files are listed.
        QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) >= 2; }, 3000);
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex i = model->index(row, 0, view->rootIndex());
            // A row can be shown but greyed out; only enabled rows count as files the user can
            // pick.
            if (model->flags(i) & Qt::ItemIsEnabled)
                listed << i.data().toString();
        }
        QMetaObject::invokeMethod(w, "reject");
    });
    EXPECT_TRUE(platform.openFileDialog(r).cancelled());
    // Sorted because the order in the dialog does not matter to this test.
    listed.sort();
    EXPECT_EQ(listed.join(u'|').toStdString(), "a.dat|capture");
}

// A file dialog opens wide enough that its size, type and date columns show whole, and a
// size the user gave it is kept for the next file dialog of the run.
TEST_F(QtPlatformFixture, FileDialogShowsItsColumnsAndKeepsItsSizeForTheRun) {
    // 300000 bytes and a long name give the columns text of realistic width to hold.
    dir.write(QStringLiteral("a-long-name-of-a-catalogue.dat"), QByteArray(300000, 'x'));
    dir.write(QStringLiteral("capture.log"), "x");
    FileDialogRequest r;
    r.filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*");
    r.initialDir = dir.path();
    QSize opened;
    onNextModal([&](QWidget* w) {
        auto* tree = w->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) >= 2; }, 3000);
        QHeaderView* header = tree->header();
        // The widest text of a column, as the view draws it.
        const auto content = [tree](int column) {
            int widest = 0;
            for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row)
                widest = std::max(
                    widest,
                    tree->sizeHintForIndex(tree->model()->index(row, column, tree->rootIndex()))
                        .width());
            return widest;
        };
        const auto whole = [&] {
            // Columns 1 to 3 follow the name column 0, which is left out because a long name may
            // be cut.
            for (int column = 1; column <= 3; ++column)
                if (header->sectionSize(column) < content(column))
                    return false;
            return true;
        };
        // The columns may get their widths only after the rows have arrived, so the test waits.
        // The loop below then checks again, to report which column is too narrow.
        QTest::qWaitFor(whole, 3000);
        for (int column = 1; column <= 3; ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(header->sectionSize(column), content(column));
        }
        // The total length of the header has to fit the visible width; otherwise wide columns
        // would only be reached by scrolling.
        EXPECT_LE(header->length(), tree->viewport()->width()) << "no column pushed out of sight";
        opened = w->size();
        w->resize(w->width() - 40, w->height() - 30);
    });
    EXPECT_TRUE(platform.openFileDialog(r).cancelled());
    QSize second;
    onNextModal([&](QWidget* w) {
        second = w->size();
        QMetaObject::invokeMethod(w, "reject");
    });
    // The second dialog is the one for saving, so the size has to be shared by both kinds and not
    // kept for each alone.
    EXPECT_TRUE(platform.saveFileDialog(r).cancelled());
    // If the first dialog opened at 900 by 600, the second has to open at 860 by 570.
    EXPECT_EQ(second, opened - QSize(40, 30));
}

// A dialog given a help context has a help button, and F1, that open that page.
TEST_F(QtPlatformFixture, FileDialogHelpButtonAndF1OpenItsHelpPage) {
    FileDialogRequest r;
    r.filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*");
    r.initialDir = dir.path();
    // The context number becomes part of the page name: 104 opens context-104.html.
    r.helpContext = 104;
    QString byButton, byKey;
    onNextModal([&](QWidget* w) {
        auto* box = w->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(box, nullptr);
        QAbstractButton* help = nullptr;
        // The button is found by its role, because its text depends on the language.
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::HelpRole)
                help = b;
        ASSERT_NE(help, nullptr);
        help->click();
        if (HelpWindow* h = HelpWindow::instance()) {
            byButton = h->currentPage();
            // Goes back to the index page, so that the F1 check below cannot pass on the page the
            // button left open.
            h->openPage(QStringLiteral("index.html"));
        }
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Sent to the name box and not to the dialog, because that is where the user's cursor is;
        // F1 has to work from there too.
        QTest::keyClick(edit, Qt::Key_F1);
        if (HelpWindow* h = HelpWindow::instance())
            byKey = h->currentPage();
    });
    EXPECT_TRUE(platform.openFileDialog(r).cancelled());
    EXPECT_EQ(byButton, QStringLiteral("context-104.html"));
    EXPECT_EQ(byKey, QStringLiteral("context-104.html"));

    // Without a help context there is no help button.
    r.helpContext = 0;
    // Starts at -1, so a callback that never ran is not mistaken for a dialog without help
    // buttons.
    int helpButtons = -1;
    onNextModal([&](QWidget* w) {
        auto* box = w->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(box, nullptr);
        helpButtons = 0;
        for (QAbstractButton* b : box->buttons())
            helpButtons += box->buttonRole(b) == QDialogButtonBox::HelpRole;
    });
    EXPECT_TRUE(platform.openFileDialog(r).cancelled());
    EXPECT_EQ(helpButtons, 0);
}

// Full paths typed from two folders keep their folders: each file comes back by its full
// path, and every one of them exists.
TEST_F(QtPlatformFixture, OpenDialogKeepsTheFoldersOfNamesTypedFromTwoFolders) {
    const QString a = dir.write(QStringLiteral("one/a.dat"), "x");
    const QString b = dir.write(QStringLiteral("two/b.log"), "x");
    FileDialogRequest r;
    r.filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*");
    r.initialDir = dir.file(QStringLiteral("one"));
    r.multiSelect = true;
    onNextModal([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // The typed text is both full paths, each in quotes. A result made of one folder and bare
        // names could not hold them.
        edit->setText(u'"' + a + QStringLiteral("\" \"") + b + u'"');
        QMetaObject::invokeMethod(w, "accept");
    });
    const FileDialogResult res = platform.openFileDialog(r);
    ASSERT_TRUE(res.chosen());
    // split is the reader of the string the dialog returns, so the test covers both ends of that
    // format together.
    const std::optional<FileSelection> s = FileSelection::split(res.text);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->paths, (QStringList{a, b}));
    // "one" is the folder the dialog was showing as well as that of the first file.
    EXPECT_EQ(s->folder, dir.file(QStringLiteral("one")));
}

// Typing a pattern such as *.DAT into the name box of the open command's dialog hands the
// pattern back as a request in the shown folder; the folder and letter case are kept for
// the opening to match. A dialog that wants real files still refuses a pattern.
TEST_F(QtPlatformFixture, OpenDialogHandsBackATypedPatternWhenAllowed) {
    dir.write(QStringLiteral("a.dat"), "x");
    FileDialogRequest r;
    r.filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*");
    r.initialDir = dir.path();
    r.multiSelect = true;
    // Lets the dialog return a typed pattern as its answer. The pattern comes back as text and is
    // not expanded into the files it matches.
    r.acceptPattern = true;
    const auto typeAndAccept = [](const QString& text) {
        // The text is captured by value because this callback runs later, when typeAndAccept has
        // already returned. Each call serves one dialog, so it is repeated before every
        // openFileDialog.
        onNextModal([text](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(text);
            QMetaObject::invokeMethod(w, "accept");
        });
    };
    typeAndAccept(QStringLiteral("*.DAT"));
    FileDialogResult res = platform.openFileDialog(r);
    ASSERT_TRUE(res.chosen());
    // The shown folder is put in front, and "*.DAT" keeps its capitals although the file on disk
    // is a.dat.
    EXPECT_EQ(res.text, dir.path() + QStringLiteral("/*.DAT"));

    typeAndAccept(QStringLiteral("/elsewhere/kq*.dat"));
    res = platform.openFileDialog(r);
    ASSERT_TRUE(res.chosen());
    // A pattern with its own folder is returned unchanged, without the shown folder in front.
    EXPECT_EQ(res.text, QStringLiteral("/elsewhere/kq*.dat"));

    typeAndAccept(QStringLiteral("?.dat"));
    res = platform.openFileDialog(r);
    ASSERT_TRUE(res.chosen());
    EXPECT_EQ(res.text, dir.path() + QStringLiteral("/?.dat"));

    // An ordinary name is still an ordinary choice, and so is a name that holds "*" and
    // exists.
    dir.write(QStringLiteral("*.log"), "x");
    for (const QString name : {QStringLiteral("a.dat"), QStringLiteral("*.log")}) {
        typeAndAccept(name);
        res = platform.openFileDialog(r);
        ASSERT_TRUE(res.chosen()) << name.toStdString();
        // A single file comes back as one full path, not as a folder and a name parted by a null
        // character.
        EXPECT_EQ(res.text, dir.path() + u'/' + name);
    }
}

TEST_F(QtPlatformFixture, HourglassNestsAndIsAlwaysRestored) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    platform.beginWait();
    platform.beginWait();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform.endWait();
    // The first endWait only undoes the inner beginWait; the wait cursor has to stay until the
    // outer one is ended too.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    platform.endWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    platform.endWait(); // unmatched: harmless
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        // This platform is destroyed with its beginWait still open. Its destructor has to take the
        // cursor off, as it is shared by the whole application and would otherwise stay.
        QtPlatform other{dir.file(QStringLiteral("config2"))};
        other.beginWait();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtPlatformFixture, MessageBoxShowsTheNormalPointerDuringTheHourglass) {
    platform.beginWait();
    Qt::CursorShape during = Qt::WaitCursor;
    onNextModal([&](QWidget* w) {
        // The cursor is read while the box is open, since the wait cursor has to be back once
        // messageBox returns.
        during = QApplication::overrideCursor()->shape();
        qobject_cast<QMessageBox*>(w)->buttons().front()->click();
    });
    platform.messageBox({QStringLiteral("x"), Icon::None, Buttons::Ok, 1, {}});
    EXPECT_EQ(during, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform.endWait();
}

// The platform's copies share the one lock in the user's runtime folder; what the lock itself
// does (a leftover file, a killed holder, an unusable path) is SingleInstanceLock's test.
TEST_F(QtPlatformFixture, OnlyOneCopyHoldsTheLock) {
    // Noted apart from the value because qgetenv returns an empty array both for an unset variable
    // and for an empty one, and the two are restored differently at the end.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(dir.file(QStringLiteral("run")));
    // A runtime folder is meant to be open to its owner alone, so the other permissions are taken
    // away before it is used.
    QFile::setPermissions(dir.file(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.file(QStringLiteral("run")).toUtf8());
    EXPECT_TRUE(QtPlatform::lockFilePath().startsWith(dir.file(QStringLiteral("run/"))))
        << QtPlatform::lockFilePath().toStdString();
    {
        // Held by pointer so that it can be destroyed while the second platform lives on. The two
        // have different configuration folders, so the lock cannot depend on those.
        auto first = std::make_unique<QtPlatform>(dir.file(QStringLiteral("c1")));
        QtPlatform second{dir.file(QStringLiteral("c2"))};
        EXPECT_EQ(first->acquireSingleInstance().state, InstanceLock::State::Acquired);
        // Asking again while already holding the lock succeeds; a holder does not block itself.
        EXPECT_EQ(first->acquireSingleInstance().state, InstanceLock::State::Acquired);
        EXPECT_EQ(second.acquireSingleInstance().state, InstanceLock::State::HeldByOther);
        first.reset();
        // Destroying the first platform released the lock, so the same second object now gets it
        // without being built anew.
        EXPECT_EQ(second.acquireSingleInstance().state, InstanceLock::State::Acquired);
    }
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(QtPlatformFixture, TimersCallBackAndStop) {
    int ticks = 0;
    auto once = platform.createTimer(1, true, [&] { ++ticks; });
    once->start();
    EXPECT_TRUE(once->isActive());
    // Ends the loop after two seconds if the callback never comes. Its timeout is an event too, so
    // it also wakes a loop that is waiting for one.
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(2000);
    while (ticks == 0 && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 1);
    // A timer made to fire once has to report itself inactive afterwards, without a call to stop
    // it.
    EXPECT_FALSE(once->isActive());
}

TEST_F(QtPlatformFixture, MissingSoundPlaysNothingAndDoesNotWait) {
    // Nothing starts playing, so neither the synchronous play (bound 10 s) nor the wait (bound
    // 5 s) sits out its bound; far less than either is allowed for a loaded machine.
    QElapsedTimer clock;
    clock.start();
    platform.playSound(dir.file(QStringLiteral("none.wav")));
    platform.playSoundSync(dir.file(QStringLiteral("none.wav")));
    platform.waitForSound(5000);
    EXPECT_LT(clock.elapsed(), 2500);
    // A folder in place of the file plays nothing either.
    QDir().mkpath(dir.file(QStringLiteral("folder.wav")));
    // Started afresh so that the folder case is measured alone and does not inherit the time of
    // the missing file.
    clock.restart();
    platform.playSoundSync(dir.file(QStringLiteral("folder.wav")));
    platform.waitForSound(5000);
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST(QtToolkitTexts, FileDialogAndWindowMenusSpeakJapanese) {
    // Installed before the dialog and the window are made, because widgets fetch their texts as
    // they are built.
    QTranslator* t = QtPlatform::installToolkitTranslations();
    ASSERT_NE(t, nullptr);
    QFileDialog d;
    // Only Qt's own dialog has the label looked for below; a native one would be drawn by the
    // system.
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* label = d.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();
    QMdiSubWindow sub;
    const QStringList menu = [&] {
        QStringList texts;
        for (QAction* a : sub.systemMenu()->actions())
            texts << a->text();
        return texts;
    }();
    // The texts are already copied, so the translator can go before the checks. It is removed and
    // deleted here, leaving the toolkit's own texts for the tests that follow.
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_NE(shown, QStringLiteral("File &name:"));
    // Any character beyond ASCII is enough. The exact wording comes from the toolkit's translation
    // and may differ between Qt versions.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() > 0x7F; }))
        << shown.toStdString();
    EXPECT_FALSE(menu.contains(QStringLiteral("&Close"))) << menu.join(u',').toStdString();
}

} // namespace
} // namespace kestrin
