// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/NetAddDialog.h"

#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Opening.h"
#include "prefs/SettingsIO.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class NetAddDialogTest : public ::testing::Test {
protected:
    // p is built without a frame here, so it is attached before any dialog opens.
    NetAddDialogTest() { p.setFrame(&frame); }
    QString got(const QString& key) {
        return fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("UseNet"), key);
    }
    // Types a value into box i as the view reports it.
    void type(NetAddDialog& d, int box, const QString& text) { d.onTextChanged(box, text); }
    // Net 6 "MyNet": name and caption, data name at 1 for 20 characters, file name at 30 for
    // 12.
    void defineMyNet(NetAddDialog& d, const QString& name = QStringLiteral("MyNet")) {
        // Typed text goes to the page being shown, so the page has to be changed first.
        d.showPage(6);
        type(d, 0, name);
        type(d, 1, QStringLiteral("名前                 ファイル名"));
        type(d, NetAddDialog::startBox(0), QStringLiteral("1"));
        type(d, NetAddDialog::numberBox(0), QStringLiteral("20"));
        // The box is ticked after its numbers are typed, because ticking takes start and length
        // from the two text boxes.
        d.onCheckClicked(0, true);
        type(d, NetAddDialog::startBox(5), QStringLiteral("30"));
        type(d, NetAddDialog::numberBox(5), QStringLiteral("12"));
        d.onCheckClicked(5, true);
    }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    // Declared last, since it refers to fake and is given frame, and must go before them.
    Program p{fake};
};

TEST_F(NetAddDialogTest, PagesShowEachNetAndKeepTheirChangesUntilOk) {
    NetAddDialog d(p);
    d.load();
    EXPECT_EQ(d.frameCaption, QStringLiteral("設定 (1)"));
    EXPECT_EQ(d.texts[0], QStringLiteral("NIFTY-Serve"));
    // Texts are indexed by box number, while checked and rowEnabled are indexed by row; startBox
    // and numberBox translate a row into its boxes.
    EXPECT_EQ(d.texts[size_t(NetAddDialog::startBox(0))], QStringLiteral("40"));
    EXPECT_EQ(d.texts[size_t(NetAddDialog::numberBox(0))], QStringLiteral("40"));
    EXPECT_TRUE(d.checked[0]);
    d.showPage(3); // People has no registrant ID
    EXPECT_FALSE(d.checked[1]);
    EXPECT_FALSE(d.rowEnabled[1]);
    EXPECT_EQ(d.texts[size_t(NetAddDialog::startBox(1))], QStringLiteral("0"));

    // Page 3 is edited and then left for page 6, so finding the caption again shows that changing
    // pages stores the edits in the working copy.
    type(d, 1, QStringLiteral("new caption"));
    defineMyNet(d);
    d.showPage(3);
    EXPECT_EQ(d.texts[1], QStringLiteral("new caption"));
    d.showPage(6);
    EXPECT_EQ(d.texts[0], QStringLiteral("MyNet"));
    EXPECT_TRUE(d.checked[5]);
    EXPECT_EQ(d.texts[size_t(NetAddDialog::numberBox(5))], QStringLiteral("12"));
    EXPECT_TRUE(p.nets[6].name.isEmpty()) << "nothing changes before OK";
    EXPECT_NE(p.nets[3].columnCaption, QStringLiteral("new caption"));

    d.onOk();

    ASSERT_TRUE(d.accepted());
    EXPECT_EQ(p.nets[3].columnCaption, QStringLiteral("new caption"));
    EXPECT_EQ(p.nets[6].name, QStringLiteral("MyNet"));
    EXPECT_EQ(p.nets[6].field(FileNameField).start, 30);
    EXPECT_EQ(p.nets[6].field(FileNameField).length, 12);
    EXPECT_EQ(got(QStringLiteral("NetName6")), QStringLiteral("MyNet"));
    EXPECT_EQ(got(QStringLiteral("DataStart6")), QStringLiteral("1"));
    // The "End" keys hold a length and not a last position: the file name starts at 30, and
    // FNameEnd6 is 12.
    EXPECT_EQ(got(QStringLiteral("DataEnd6")), QStringLiteral("20"));
    EXPECT_EQ(got(QStringLiteral("IDStart6")), QStringLiteral("0"));
    EXPECT_EQ(got(QStringLiteral("FNameEnd6")), QStringLiteral("12"));
    // Only the caption of net 3 was edited, but a changed net is written whole, its name included.
    EXPECT_EQ(got(QStringLiteral("NetName3")), QStringLiteral("People"));

    // The next start finds the net again.
    Program next{fake};
    // A second Program over the same store has nothing in memory from the first, so the net can
    // only come from the keys.
    LoadSettings(next);
    EXPECT_EQ(next.nets[6].name, QStringLiteral("MyNet"));
    EXPECT_EQ(next.nets[6].field(DataNameField).length, 20);
}

TEST_F(NetAddDialogTest, ClearingACheckBoxZeroesItsRowAndTickingTakesTheBoxes) {
    NetAddDialog d(p);
    d.load();
    d.onCheckClicked(2, false);
    EXPECT_FALSE(d.rowEnabled[2]);
    EXPECT_EQ(d.work[0].field(DateField).start, 0);
    EXPECT_EQ(d.work[0].field(DateField).length, 0);
    // Clearing zeroes the working copy but leaves the text standing. That is why ticking again can
    // bring back start 16 and length 8.
    EXPECT_EQ(d.texts[size_t(NetAddDialog::startBox(2))], QStringLiteral("16"));
    d.onCheckClicked(2, true);
    EXPECT_EQ(d.work[0].field(DateField).start, 16);
    EXPECT_EQ(d.work[0].field(DateField).length, 8);
}

TEST_F(NetAddDialogTest, ANameEmptiedAgainEmptiesItsKeysAndFreesTheNet) {
    {
        // The first dialog names the net and ends within this block, so the second one loads it as
        // a net already in the program's table.
        NetAddDialog d(p);
        d.load();
        defineMyNet(d);
        d.onOk();
        ASSERT_TRUE(d.accepted());
    }
    NetAddDialog d(p);
    d.load();
    d.showPage(6);
    // Blanks alone count as no name.
    type(d, 0, QStringLiteral("   "));
    d.onOk();
    ASSERT_TRUE(d.accepted());
    // The keys stay in the store with empty text instead of being removed, so presence and content
    // are checked separately.
    for (const char* key : {"NetName6", "NetCap6", "DataStart6", "FNameEnd6"}) {
        EXPECT_TRUE(fake.store.contains(QStringLiteral("Kestrin"), QStringLiteral("UseNet"),
                                        QString::fromLatin1(key)));
        EXPECT_TRUE(got(QString::fromLatin1(key)).isEmpty()) << key;
    }
    EXPECT_TRUE(p.nets[6].name.isEmpty());
    // Nets never named are never written.
    EXPECT_FALSE(fake.store.contains(QStringLiteral("Kestrin"), QStringLiteral("UseNet"),
                                     QStringLiteral("NetName7")));

    // An empty net name in a file matches no net, the emptied one included.
    const QString file = dir.writeLines(QStringLiteral("empty.dat"),
                                        {QStringLiteral("NetName="), QStringLiteral("entry")});
    // Net 6 now has an empty name, the same text as the file's "NetName=", so a bare comparison
    // would match it. The loader has to ask instead, and cancelling the question ends the load
    // with no window opened.
    frame.onNetSet = [](LibraryInfoDialog& dialog) {
        EXPECT_FALSE(dialog.netNames.contains(QString()));
        dialog.onCancel();
    };
    OpenFiles(p, file);
    EXPECT_EQ(frame.netSetDialogs, 1) << "the loader asks for the net";
    EXPECT_EQ(p.forms.OpenDataCount, 0);
}

TEST_F(NetAddDialogTest, RenamingANetRenamesItsOpenWindowsWhole) {
    NetAddDialog first(p);
    first.load();
    defineMyNet(first, QStringLiteral("My Own Net"));
    first.onOk();
    ASSERT_TRUE(first.accepted());

    // A caption is the net's name, a blank and the file in brackets. The name itself contains
    // blanks, so cutting at the first one would leave "Own Net" behind.
    p.forms[1].caption = QStringLiteral("My Own Net [A.DAT]");
    p.forms[1].net = 6;
    p.forms[2].caption = QStringLiteral("NIFTY-Serve [B.DAT]");
    p.forms[2].net = 1;
    p.forms[3].caption = QStringLiteral(" [C.DAT]"); // loaded without a net
    p.forms[3].net = 6;
    // This negative form carries the net's name too, but must keep its caption.
    p.forms[-25].caption = QStringLiteral("My Own Net [検索結果]");
    p.forms[-25].net = 6;

    // Renamed twice: the whole old name goes each time, nothing grows.
    for (const QString& name : {QStringLiteral("Our Net"), QStringLiteral("Our Net 2")}) {
        NetAddDialog d(p);
        d.load();
        d.showPage(6);
        // Blanks typed around the name must not reach the caption. In the second round the new
        // name "Our Net 2" begins with the old one "Our Net", which a partial replacement could
        // double.
        type(d, 0, u' ' + name + u' ');
        d.onOk();
        ASSERT_TRUE(d.accepted());
        EXPECT_EQ(p.forms[1].caption, name + QStringLiteral(" [A.DAT]"));
    }
    EXPECT_TRUE(p.forms[1].changed);
    // The rename marks the window as changed, which puts the star in front of its caption.
    EXPECT_EQ(p.forms[1].windowCaption(), QStringLiteral("*Our Net 2 [A.DAT]"));
    EXPECT_EQ(p.forms[2].caption, QStringLiteral("NIFTY-Serve [B.DAT]"));
    EXPECT_FALSE(p.forms[2].changed);
    // Net 1 was not renamed and its window is not marked as changed, but it is repainted all the
    // same.
    EXPECT_GT(frame.repaints[2 + 25], 0) << "its column header is shown again";
    EXPECT_EQ(p.forms[3].caption, QStringLiteral(" [C.DAT]"));
    EXPECT_EQ(p.forms[-25].caption, QStringLiteral("My Own Net [検索結果]"));
    EXPECT_FALSE(p.forms[-25].changed);
}

TEST_F(NetAddDialogTest, NumberBoxesTakeFourDigitsAndPastedTextIsFiltered) {
    // The second argument is how many characters the box already holds: with three a digit is
    // taken, with four it is not. Backspace must pass even when the box is full.
    EXPECT_TRUE(NetAddDialog::acceptsNumberKey(u'7', 3));
    EXPECT_FALSE(NetAddDialog::acceptsNumberKey(u'7', 4));
    EXPECT_FALSE(NetAddDialog::acceptsNumberKey(u'a', 0));
    EXPECT_FALSE(NetAddDialog::acceptsNumberKey(u'-', 0));
    EXPECT_FALSE(NetAddDialog::acceptsNumberKey(QChar(0xFF17), 0)); // full-width 7
    EXPECT_TRUE(NetAddDialog::acceptsNumberKey(u'\b', 4));
    // Letters go first and the cut to four comes after: "12a34567" becomes "1234567" and then
    // "1234". Cutting first would leave only "123".
    EXPECT_EQ(NetAddDialog::filterNumberText(QStringLiteral("12a34567")), QStringLiteral("1234"));
    EXPECT_EQ(NetAddDialog::filterNumberText(QStringLiteral("-1.5e3")), QStringLiteral("153"));
    EXPECT_EQ(NetAddDialog::filterNumberText(QStringLiteral("ＡＢ")), QString());
}

TEST_F(NetAddDialogTest, CancelDropsTheWorkingCopy) {
    NetAddDialog d(p);
    d.load();
    defineMyNet(d);
    d.onCancel();
    EXPECT_TRUE(d.ended());
    EXPECT_TRUE(p.nets[6].name.isEmpty());
    // An empty store shows that neither loading the dialog nor cancelling it writes a key.
    EXPECT_EQ(fake.store.size(), 0u);
}

} // namespace
} // namespace kestrin
