// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/FlatGrooveStyle.h"

#include "program/Program.h"
#include "qt/views/CatalogueView.h"
#include "qt/widgets/TitleBarIconStyle.h"
#include "support/FakePlatform.h"

#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace kestrin;

namespace {

// The catalogue window's two scroll bars take the flat groove, also behind the proxy the main
// window puts in front of the application's style; other scroll bars keep the application's.
TEST(FlatGrooveStyle, OnlyTheCatalogueWindowsScrollBarsTakeIt) {
    TitleBarIconStyle::install();
    test::FakePlatform platform;
    Program p(platform);
    FormSlot& s = p.forms[1];
    s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
    s.net = 1;
    for (int i = 1; i <= 100; ++i)
        p.forms.appendEntry(1, QStringLiteral("%1 データ").arg(i, 4));
    CatalogueView view(p, 1);
    for (const char* name : {"VScroll1", "HScroll1"}) {
        auto* bar = view.findChild<QScrollBar*>(QLatin1String(name));
        ASSERT_NE(bar, nullptr);
        EXPECT_NE(qobject_cast<FlatGrooveStyle*>(bar->style()), nullptr) << name;
    }
    QScrollBar other(Qt::Vertical);
    EXPECT_EQ(qobject_cast<FlatGrooveStyle*>(other.style()), nullptr);
}

// Drawn over the Fusion style, a scroll bar differs from Fusion's own only in its groove (and
// the groove's edge line), never on the slider or the arrow buttons, and the groove inside its
// edges is one colour.
TEST(FlatGrooveStyle, ChangesNothingButTheGroove) {
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(o == Qt::Vertical ? "vertical" : "horizontal");
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        ASSERT_TRUE(fusion);
        FlatGrooveStyle flat(QStyleFactory::create(QStringLiteral("Fusion")));
        auto render = [o](QStyle* style, QStyleOptionSlider* option) {
            QScrollBar bar(o);
            bar.setStyle(style);
            bar.setRange(0, 1000);
            bar.setPageStep(50);
            bar.setValue(400);
            bar.resize(o == Qt::Vertical ? QSize(17, 300) : QSize(300, 17));
            if (option) {
                option->initFrom(&bar);
                option->orientation = o;
                option->minimum = bar.minimum();
                option->maximum = bar.maximum();
                option->sliderPosition = option->sliderValue = bar.value();
                option->pageStep = bar.pageStep();
                option->singleStep = bar.singleStep();
                option->subControls = QStyle::SC_All;
                if (o == Qt::Horizontal)
                    option->state |= QStyle::State_Horizontal;
            }
            return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QStyleOptionSlider option;
        const QImage plain = render(fusion.get(), &option);
        const QImage flattened = render(&flat, nullptr);
        ASSERT_EQ(plain.size(), flattened.size());

        auto rectOf = [&](QStyle::SubControl sc) {
            return fusion->subControlRect(QStyle::CC_ScrollBar, &option, sc, nullptr);
        };
        const QRect groove = rectOf(QStyle::SC_ScrollBarGroove);
        const QRect kept[] = {rectOf(QStyle::SC_ScrollBarSlider),
                              rectOf(QStyle::SC_ScrollBarAddLine),
                              rectOf(QStyle::SC_ScrollBarSubLine)};
        int differing = 0;
        std::set<QRgb> inside;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const QPoint at(x, y);
                bool onKept = false;
                for (const QRect& r : kept)
                    onKept = onKept || r.contains(at);
                // The groove's edge line runs on beside the arrow buttons, over the groove.
                const bool edgeLine = (o == Qt::Vertical ? x : y) == 0;
                if (plain.pixel(at) != flattened.pixel(at)) {
                    ++differing;
                    EXPECT_TRUE((groove.contains(at) && !onKept) || edgeLine) << x << "," << y;
                }
                bool nearKept = false;
                for (const QRect& r : kept)
                    nearKept = nearKept || r.adjusted(-2, -2, 2, 2).contains(at);
                if (!nearKept && groove.adjusted(2, 2, -2, -2).contains(at))
                    inside.insert(flattened.pixel(at));
            }
        }
        EXPECT_GT(differing, 0) << "the gradient is gone";
        EXPECT_EQ(inside.size(), 1u);
    }
}

} // namespace
