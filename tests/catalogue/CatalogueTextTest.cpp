// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue read from bytes alone, for the archive road, is what loading the file into a
// slot gives.
#include "catalogue/CatalogueText.h"

#include "catalogue/DataFile.h"
#include "program/Program.h"
#include "support/ArchiveTree.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

TEST(CatalogueText, ReadsAFileAsLoadingItIntoASlotDoes) {
    const QByteArray files[] = {
        test::archiveCatalogue(1, QStringLiteral("fgal/3"), 40, 1),
        test::archiveCatalogue(2, QString(), 40, 2),
        // rising numbers are turned round; a later NetName= replaces an earlier one; lines end
        // in CR LF, CR or LF; an empty line is an entry; "*" marks; a tab is eight blanks
        QByteArray("NetName=PC-VAN\r\n  1 a\r*  2 b\n\r\n  3\tc\r\nnetname= NIFTY-Serve \r\n"
                   "COMMAND= sig/1 \r\nmsg1= x \r\n[KQ20 ignored\r\n  4 d"),
        QByteArray("[VA200 Search DAT]\r\nNetName=NIFTY-Serve\r\nCommand=ignored\r\n"
                   "Msg1=m\r\nFGAL/3          *  1 x\r\n\r\nFGAL/3            2 y\r\n"),
        QByteArray(),
    };
    test::FakePlatform platform;
    Program p{platform};
    CatalogueText c;
    for (const QByteArray& b : files) {
        const bool result = b.startsWith("[VA200");
        const int f = result ? p.forms.freeResultSlot() : p.forms.freeDataSlot();
        p.forms.resetForLoad(f);
        readDataFile(p.forms, p.nets, f, b);
        if (!result)
            NormaliseOrder(p.forms, f);
        c.read(std::string_view(b.constData(), size_t(b.size())), p.nets);
        const FormSlot& s = p.forms[f];
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.net, s.net);
        EXPECT_EQ(c.Command, s.Command);
        EXPECT_EQ(c.Msg1, s.Msg1);
        EXPECT_EQ(c.Msg2, s.Msg2);
        ASSERT_EQ(c.entryCount(), s.entryCount()) << b.left(40).toStdString();
        for (int i = 1; i <= s.entryCount(); ++i) {
            EXPECT_EQ(c.entry(i), s.entryView(i)) << i;
            EXPECT_EQ(c.mark(i), s.mark(i)) << i;
        }
        p.forms.freeSlot(f);
        // The header alone, as the import of an archive indexes its catalogues by it.
        CatalogueText header;
        header.readHeader(std::string_view(b.constData(), size_t(b.size())), p.nets);
        EXPECT_EQ(header.result, c.result);
        EXPECT_EQ(header.net, c.net);
        EXPECT_EQ(header.Command, c.Command);
        EXPECT_EQ(header.Msg1, c.Msg1);
        EXPECT_EQ(header.Msg2, c.Msg2);
        EXPECT_EQ(header.entryCount(), 0);
    }
}

TEST(CatalogueText, KeepsEveryEntryPastTheWindowLimit) {
    QByteArray b = "NetName=NIFTY-Serve\r\n";
    for (int i = 12000; i >= 1; --i)
        b += QByteArray::number(i).rightJustified(5) + " x\r\n";
    CatalogueText c;
    c.read(std::string_view(b.constData(), size_t(b.size())), NetTable());
    EXPECT_EQ(c.entryCount(), 12000);
    EXPECT_EQ(c.entry(12000), u"    1 x");
}

} // namespace
