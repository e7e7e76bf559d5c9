// SPDX-License-Identifier: GPL-3.0-or-later
// A pattern's files come in name order, whatever order the folder lists them in: letters
// compare ignoring case, and names equal but for case by code point.
#include "platform/Files.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

TEST(PatternOrder, NamesIgnoringCaseThenByCodePoint) {
    const QStringList ordered{
        QStringLiteral("_x.dat"),         QStringLiteral("A.DAT"),
        QStringLiteral("a.dat"),          QStringLiteral("a1.dat"),
        QStringLiteral("B.dat"),          QStringLiteral("b.dat"),
        QStringLiteral("c10.dat"),        QStringLiteral("C2.dat"),
        QStringLiteral("d.dat"),          QStringLiteral("E.dat"),
        QStringLiteral("f.dat"),          QStringLiteral("G.dat"),
        QStringLiteral("h.dat"),          QStringLiteral("I.dat"),
        QStringLiteral("j.dat"),          QStringLiteral("K.dat"),
        QStringLiteral("zz.dat"),         QStringLiteral("\u3042.dat"),
        QStringLiteral("\uFF21.dat"),     QStringLiteral("\uFF41.dat"),
        QStringLiteral("\U0001F600.dat"),
    };
    test::TempDir dir;
    // Made in an order of their own, so that neither making nor listing order is the answer.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        dir.write(ordered[(i * 5) % ordered.size()], "x");
    // U+1F600 comes after U+FF21 by code point (in UTF-16 order it would come before).
    EXPECT_EQ(files::matchingFiles(dir.path(), QStringLiteral("*.dat")).join(u'|').toStdString(),
              ordered.join(u'|').toStdString());
}

} // namespace
