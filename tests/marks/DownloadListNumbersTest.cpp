// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/MacroDialog.h"

#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using M = MarkState;

// Only the first five characters count, so "1E309 x" is read as 1E309, which is too large and
// leaves the digit before the E. The limit lies between 9E18, which is written out in full, and
// 1E19, which becomes 1. Blanks inside are dropped, so "9 E99" reads as 9E99 and gives 9. Values
// that fit keep their fraction, as in 1.5, and lose leading zeros.
TEST(DownloadItemNumber, AValuePastAWholeNumberIsWrittenAsItsLeadingDigits) {
    struct Case {
        const char16_t* entry;
        int net;
        const char16_t* number;
    } cases[] = {
        {u"1E309 x", 1, u"1"}, {u"9E999", 2, u"9"},  {u"2E308", 1, u"2"},
        {u"-9E99", 1, u"-9"},  {u"1E99", 1, u"1"},   {u"9 E99", 1, u"9"},
        {u"･1E99", 5, u"1"},   {u"1E19", 1, u"1"},   {u"9E18", 1, u"9000000000000000000"},
        {u"1.5", 1, u"1.5"},   {u"00012", 1, u"12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(downloadItemNumber(QString::fromUtf16(c.entry), c.net),
                  QString::fromUtf16(c.number))
            << QString::fromUtf16(c.entry).toStdString();
}

class DownloadListFiles : public ::testing::Test {
protected:
    DownloadListFiles() {
        p.setFrame(&frame);
        p.programFolder = dir.path() + QStringLiteral("/home/");
        QDir().mkpath(out());
        p.settings.MacroDir = out();
    }
    QString out() const { return dir.path() + QStringLiteral("/out"); }
    // Adds the given entry and a second one, "00002", both newly marked, so each form counts two
    // and its line in a list ends in ",2". The caption takes the net's name at the time of the
    // call, so a net has to be emptied after this and not before.
    void addFile(int form, int net, const QString& command, const QString& entry) {
        FormSlot& s = p.forms[form];
        s.caption = p.nets.name(net) + QStringLiteral(" [F%1.DAT]").arg(form);
        s.net = net;
        s.Command = command;
        p.forms.appendEntry(form, entry, M::NewMark);
        p.forms.appendEntry(form, QStringLiteral("00002"), M::NewMark);
        ++p.forms.OpenDataCount;
    }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
    // The fixed day gives the lists their names: 1996-03-31 becomes 960331.
    const QDate day{1996, 3, 31};
};

TEST_F(DownloadListFiles, AnEmptiedBuiltInNetHasNoListAndItsBoxStaysDisabled) {
    addFile(1, 2, QStringLiteral("PCVAN/SIG/LIB1"), QStringLiteral("00001"));
    addFile(2, 1, QStringLiteral("FGAL/3"), QStringLiteral("00007"));
    // Form 1 still points to net 2 and keeps its two new marks. Only the definition of the net is
    // gone.
    p.nets[2] = NetDefinition{}; // what "net 2 \"\" \"\" 0 ..." leaves
    MacroDialog d(p);
    d.load(day);
    EXPECT_EQ(d.checkCaptions[1], QStringLiteral(" (なし)"));
    // The dialog's arrays start at 0 and net numbers at 1, so net 2 is at index 1.
    EXPECT_FALSE(d.checked[1] || d.checkEnabled[1] || d.fileEnabled[1]);
    // Ticking a disabled box must have no effect, or onOk() would go on to write a list for a net
    // without a name.
    d.onCheck(1, true);
    EXPECT_FALSE(d.checked[1]);
    EXPECT_EQ(d.checkCaptions[0], QStringLiteral("NIFTY-Serve (2個)"));
    d.onOk();
    EXPECT_TRUE(d.written);
    EXPECT_FALSE(QFileInfo::exists(out() + QStringLiteral("/PC960331.DAT")));
    // The entries "00007" and "00002" appear as 7 and 2, without their leading zeros.
    EXPECT_EQ(cp932::decode(dir.read(out() + QStringLiteral("/NI960331.DAT"))),
              QStringLiteral("[AUTOMATE.MAC NIFTY-Serve]\r\nFGAL/3 7,2\r\n"));
}

TEST_F(DownloadListFiles, TheEntryWithAnHugeNumberIsListedByItsDigits) {
    // The first five characters are 1E309, which is too large for a number, so the list gets 1.
    addFile(1, 1, QStringLiteral("FGAL/3"), QStringLiteral("1E309 big"));
    MacroDialog d(p);
    d.load(day);
    d.onOk();
    EXPECT_EQ(cp932::decode(dir.read(out() + QStringLiteral("/NI960331.DAT"))),
              QStringLiteral("[AUTOMATE.MAC NIFTY-Serve]\r\nFGAL/3 1,2\r\n"));
}

} // namespace
} // namespace kestrin
