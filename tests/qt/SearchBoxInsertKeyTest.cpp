// SPDX-License-Identifier: GPL-3.0-or-later
// The Insert key in the search dialog's boxes.
#include "qt/views/SearchDialogView.h"

#include "WindowHelpers.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"
#include "search/SearchDialog.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Sends Insert with four modifier states to a box of the search dialog and checks the insert mode,
// the clipboard and the text after each. Plain Insert and Ctrl+Insert switch the mode, Ctrl+Insert
// also copies, Shift+Insert pastes, and Alt+Insert changes nothing.
TEST(SearchBoxInsertKeyTest, InsertAndCtrlInsertSwitchTheModeShiftInsertPastes) {
    const struct {
        Qt::KeyboardModifiers mods;
        bool switches;
        const char16_t* clipboardAfter; // what the clipboard holds afterwards
        const char16_t* textAfter;
    } cases[] = {
        {Qt::NoModifier, true, u"clip", u"abc"},
        {Qt::ControlModifier, true, u"b", u"abc"}, // and copies the selection
        {Qt::ShiftModifier, false, u"clip", u"aclipc"},
        {Qt::AltModifier, false, u"clip", u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mods));
        // Built anew for each case, so a mode switched by one row does not carry over to the next.
        test::FakePlatform platform;
        test::FakeFrame frame;
        Program p{platform};
        p.setFrame(&frame);
        SearchRequest r;
        r.SearchMode = DataNameField;
        SearchDialog d(p, r);
        d.load();
        SearchDialogView view(p, d);
        view.show();
        InsertModeLineEdit* box = view.text1(0);
        box->setText(QStringLiteral("abc"));
        // Selects "b": Ctrl+Insert copies it, and Shift+Insert replaces it, giving "a" + "clip" +
        // "c".
        box->setSelection(1, 1);
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        test::key(box, Qt::Key_Insert, c.mods);
        // The mode is expected to start as true, so a switch leaves it false.
        EXPECT_EQ(p.status.InsertMode, !c.switches);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(c.clipboardAfter));
        EXPECT_EQ(box->text(), QString::fromUtf16(c.textAfter));
    }
}

} // namespace
} // namespace kestrin
