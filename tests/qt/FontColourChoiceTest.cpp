// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/FontChoiceDialog.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The dialog gives back the colour it was opened with unless the user picks one: "the
// system's colour" stays that, and black picked is black.
TEST(FontColourChoice, OnlyAPickedColourChangesTheStoredOne) {
    test::FakePlatform fake;
    struct Case {
        int64_t stored;
        bool pickBlack;
        int64_t chosen;
    };
    const Case cases[] = {
        {-1, false, -1},
        {0x123456, false, 0x123456},
        {-1, true, 0},
        {0xFFFFFF, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        FontDialogRequest r;
        r.font = {QStringLiteral("System"), 9, false, false, false, false, c.stored};
        FontChoiceDialog d(fake, r);
        if (c.pickBlack)
            d.setColour(Qt::black);
        EXPECT_EQ(d.chosen().color, c.chosen);
    }
}

} // namespace
} // namespace kestrin
