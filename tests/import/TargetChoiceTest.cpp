// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/Merge.h"

namespace kestrin::test {
namespace {

class TargetChoiceTest : public ImportTest {
protected:
    // Keys and Commands as a log and a file give them: strings that own their text.
    static QString text(const char* s) { return QString::fromLatin1(s); }
    int choose(QString& key) {
        return ChooseTarget(p, ctx, NetTable::NiftyServe, key, nullptr,
                            [](const QString&) { return NewLibrary{}; });
    }
};

// The form worked on last keeps the entry lines of its library while its Command still names
// the key, and loses them as soon as the Command or the key changes, however it is changed:
// a new string, a string shared with the key, or one changed in place.
TEST_F(TargetChoiceTest, TheFormWorkedOnLastKeepsTheLibraryOnlyWhileItsCommandNamesIt) {
    const int a = openForm(NetTable::NiftyServe, text("fgal/3"), {});
    const int b = openForm(NetTable::NiftyServe, text("FGAL/4"), {});
    QString key = text("FGAL/3");
    p.CurrentForm = a;
    EXPECT_EQ(choose(key), a);
    EXPECT_EQ(choose(key), a);

    // A new Command: the library is now b's.
    p.forms[a].Command = text("FGAL/4");
    p.forms[b].Command = text("FGAL/3");
    EXPECT_EQ(choose(key), b);
    EXPECT_EQ(p.CurrentForm, b);
    EXPECT_EQ(choose(key), b);

    // The Command sharing the key's text, then changed in place.
    p.forms[b].Command = key;
    EXPECT_EQ(choose(key), b);
    p.forms[b].Command[0] = u'X';
    p.forms[a].Command = text("FGAL/3");
    EXPECT_EQ(choose(key), a);

    // The key changed in place: FGAL/4 is b's.
    p.forms[b].Command = text("FGAL/4");
    EXPECT_EQ(choose(key), a);
    key[5] = u'4';
    EXPECT_EQ(choose(key), b);
    key[5] = u'3';
    EXPECT_EQ(choose(key), a);
}

} // namespace
} // namespace kestrin::test
