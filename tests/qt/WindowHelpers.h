// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuEnabling.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kestrin::test {

// Typing with key events that carry their text (QTest::keyClicks cannot type Japanese).
inline void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

inline void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &press);
}

// The main window over the real Qt platform, its settings in a folder of the test's own.
// SetUp shows it as start-up leaves it before the menus are enabled; a fixture that needs
// more calls showWindow() itself.
struct MainWindowFixture : ::testing::Test {
    TempDir dir;
    QtPlatform platform{dir.file(QStringLiteral("config"))};
    Program p{platform};
    std::unique_ptr<MainWindow> window;

    void SetUp() override { showWindow(); }
    void TearDown() override {
        // Leave without questions: nothing is changed any more.
        for (int f = -25; f <= 50; ++f)
            if (f != 0)
                p.forms[f].changed = false;
        window.reset();
        p.setFrame(nullptr);
    }

    // Makes and shows the window; with menusEnabled as start-up leaves it once it is done.
    void showWindow(bool menusEnabled = false, QSize size = QSize()) {
        window = std::make_unique<MainWindow>(p);
        p.setFrame(window.get());
        platform.setParentWidget(window.get());
        window->applySettings();
        if (size.isValid())
            window->resize(size);
        window->show();
        if (menusEnabled) {
            p.menu.topMenusEnabled = true;
            UpdateMenuState(p);
        }
    }
};

} // namespace kestrin::test
