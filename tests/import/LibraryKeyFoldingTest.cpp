// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/Merge.h"
#include "program/NetTable.h"

#include <QString>

#include <gtest/gtest.h>

namespace kestrin::test {
namespace {

// A NIFTY-Serve or PC-VAN Command names a key when the Command in upper case equals it: ASCII
// letters fold, the characters next to them in the code table do not, and anything beyond
// ASCII folds as full upper-casing does.
TEST(LibraryKeyFolding, OnlyLettersFoldAndBeyondAsciiAsUpperCasing) {
    const struct {
        const char16_t* command;
        const char16_t* key;
        bool matches;
    } cases[] = {
        {u"fGaL/12", u"FGAL/12", true},
        {u"FGAL/12", u"fgal/12", false}, // the key is not folded
        {u"fgal/{", u"FGAL/[", false},   // "{" is no letter
        {u"fgal/`", u"FGAL/@", false},   // nor is "`"
        {u"FGAL/@", u"FGAL/`", false},
        {u"fgal/z", u"FGAL/Z", true},
        {u"fgal/a", u"FGAL/A", true},
        {u"ｆｇａｌ/3", u"ＦＧＡＬ/3", true}, // full-width letters fold through upper-casing
        {u"fgal/3", u"ＦＧＡＬ/3", false},
        {u"ＦＧＡＬ/3", u"FGAL/3", false},
        {u"fgal/3", u"FGAL/3 ", false},
        {u"", u"", true},
    };
    for (const int net : {int(NetTable::NiftyServe), int(NetTable::PcVan)})
        for (const auto& c : cases)
            EXPECT_EQ(
                libraryKeyMatches(net, QString::fromUtf16(c.command), QString::fromUtf16(c.key)),
                c.matches)
                << net << " " << QString::fromUtf16(c.command).toStdString() << " / "
                << QString::fromUtf16(c.key).toStdString();
}

} // namespace
} // namespace kestrin::test
