// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue window wider than its rows: the caret's highlight and the rows reach across.
#include "qt/views/CatalogueView.h"

#include "program/Program.h"
#include "support/FakePlatform.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(WideCatalogueWindowTest, TheCaretRowSpansTheWholeWidthAndIsHitThere) {
    test::FakePlatform fake;
    Program p{fake};
    FormSlot& s = p.forms[1];
    s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
    s.net = 1;
    for (int i = 1; i <= 20; ++i)
        p.forms.appendEntry(1, QStringLiteral("%1 データ").arg(i, 4));
    ++p.forms.OpenDataCount;
    p.CurrentForm = 1;
    CatalogueView v(p, 1);
    v.resize(1600, 400); // the rows are 1016 pixels wide from 8 pixels in
    v.show();
    const int scrollBar = v.findChild<QScrollBar*>(QStringLiteral("VScroll1"))->x();
    ASSERT_GT(scrollBar, 1400);

    QImage img = v.grab().toImage();
    const int y0 = v.rowRect(0).center().y();
    for (int x : {600, 1030, 1300, scrollBar - 2})
        EXPECT_EQ(img.pixelColor(x, y0), QColor(192, 192, 192)) << "x " << x;
    EXPECT_EQ(img.pixelColor(1300, v.rowRect(1).center().y()), QColor(Qt::white));

    // A press far right of a row's text puts the caret on that row.
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(1300, v.rowRect(3).center().y()));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(1300, v.rowRect(3).center().y()));
    EXPECT_EQ(p.forms[1].caretRow, 3);
    img = v.grab().toImage();
    EXPECT_EQ(img.pixelColor(1300, v.rowRect(3).center().y()), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(1300, y0), QColor(Qt::white));
}

} // namespace
} // namespace kestrin
