// SPDX-License-Identifier: GPL-3.0-or-later
// Entries read from a file share one block of decoded text per file. These tests hold what
// every other piece of the program takes for granted of a string: it keeps its own text for
// as long as it lives, a change to it changes nothing else, and it ends in a NUL.
#include "catalogue/DataFile.h"

#include "program/FormTable.h"
#include "program/NetTable.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace kestrin;

namespace {

QByteArray sjis(const QString& text) {
    return cp932::encode(text);
}

TEST(EntryStorage, EveryLineEndingGivesEntriesThatEndInANul) {
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"CR LF", sjis(QStringLiteral("NetName=PC-VAN\r\nａ\r\n*b\r\n\r\nlast")),
         {QStringLiteral("ａ"), QStringLiteral("b"), QString(), QStringLiteral("last")}},
        {"LF", sjis(QStringLiteral("x\ny\n")), {QStringLiteral("x"), QStringLiteral("y")}},
        {"CR", sjis(QStringLiteral("x\ry\r\rz")),
         {QStringLiteral("x"), QStringLiteral("y"), QString(), QStringLiteral("z")}},
        {"tab and bad bytes", QByteArray("a\tb\r\n\x81\r\n\xff\xa0"),
         {QStringLiteral("a        b"), QString(QChar(0xDC81)),
          QString(QChar(0xDCFF)) + QChar(0xDCA0)}},
    };
    for (const auto& c : cases) {
        FormTable forms;
        NetTable nets;
        readDataFile(forms, nets, 1, c.bytes);
        const FormSlot& s = forms[1];
        ASSERT_EQ(s.entryCount(), c.entries.size()) << c.name;
        for (int i = 1; i <= s.entryCount(); ++i) {
            EXPECT_EQ(s.entry(i), c.entries[i - 1]) << c.name << " entry " << i;
            EXPECT_EQ(s.entry(i).utf16()[s.entry(i).size()], 0) << c.name << " entry " << i;
        }
    }
}

TEST(EntryStorage, ACopyKeepsItsTextAfterTheSlotIsFreedAndLoadedAgain) {
    FormTable forms;
    NetTable nets;
    readDataFile(forms, nets, 1, sjis(QStringLiteral("NetName=PC-VAN\r\n一番目\r\n二番目\r\n")));
    const QString kept = forms[1].entry(2);
    forms.freeSlot(1);
    readDataFile(forms, nets, 1, sjis(QStringLiteral("NetName=PC-VAN\r\nｘｘｘ\r\nｙｙｙ\r\n")));
    EXPECT_EQ(kept, QStringLiteral("二番目"));
    EXPECT_EQ(forms[1].entry(2), QStringLiteral("ｙｙｙ"));
}

TEST(EntryStorage, ChangingOneEntryOrACopyLeavesEveryOtherAsItWas) {
    FormTable forms;
    NetTable nets;
    readDataFile(forms, nets, 1, sjis(QStringLiteral("abc\r\ndef\r\nghi\r\n")));
    QString copy = forms[1].entry(1);
    copy += QStringLiteral("XYZ");  // would run into "def" if it wrote in the block
    copy[0] = u'A';
    forms[1].entries[1].append(u'!'); // the slot's own entry, changed in place
    forms[1].entries[2].replace(0, 1, QStringLiteral("G"));
    forms.replaceEntry(1, 1, QStringLiteral("new"), MarkState::Unmarked);
    EXPECT_EQ(copy, QStringLiteral("AbcXYZ"));
    EXPECT_EQ(forms[1].entry(1), QStringLiteral("new"));
    EXPECT_EQ(forms[1].entry(2), QStringLiteral("def!"));
    EXPECT_EQ(forms[1].entry(3), QStringLiteral("Ghi"));

    // The last owner of the block may grow its text: nothing else reads the block any more.
    QString last = forms[1].entry(2);
    forms.freeSlot(1);
    last += QString(1000, u'z');
    EXPECT_EQ(last, QStringLiteral("def!") + QString(1000, u'z'));
}

} // namespace
