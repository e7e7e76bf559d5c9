// SPDX-License-Identifier: GPL-3.0-or-later
// Both conversions repaint every window once the output folder is chosen, before they work
// without returning to the event loop.
#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"

#include "marks/DirDialog.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

TEST(ConversionRepaintTest, EveryWindowIsRepaintedAfterTheChooserAndBeforeTheWork) {
    const struct {
        const char* name;
        // One signature for both conversions lets the same steps run on each.
        std::function<int(Program&, const QStringList&)> convert;
    } conversions[] = {
        {"999", [](Program& p, const QStringList& paths) { return ConvertYuiListings(p, paths); }},
        {"PACK13000", [](Program& p, const QStringList& paths) { return ConvertPackFiles(p, paths); }},
    };
    for (const auto& c : conversions) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // Platform, frame and program are made anew for each conversion, so repaints and messages
        // of the first cannot count for the second. The program is declared last and so is
        // destroyed before the two it refers to.
        test::FakePlatform fake;
        test::FakeFrame frame;
        Program p{fake};
        p.setFrame(&frame);
        p.settings.soundOn = false;
        const QString in =
            dir.writeLines(QStringLiteral("in/Y12.TXT"),
                           {QStringLiteral("＜ＤＴＭ＞"),
                            QStringLiteral("  1:SUNSET.LZH   126K 96/11/28 YUI00123 海")});
        const QString out = dir.file(QStringLiteral("out"));
        QDir().mkpath(out);

        // The cancelled run comes first: it must leave the list of repaints empty, or the count of
        // exactly one below would not belong to the second run alone.
        frame.onDir = [](DirDialog& d) { d.onCancel(); };
        c.convert(p, {in});
        EXPECT_TRUE(frame.windowRepaints.empty()) << "nothing to do, nothing repainted";

        frame.onDir = [&](DirDialog& d) {
            // The folder is reported to the dialog before OK, as a user choosing it would do.
            d.onDirChanged(out);
            d.onOk();
        };
        c.convert(p, {in});
        // This stops the test when the count is wrong, since the next line reads the first
        // element.
        ASSERT_EQ(frame.windowRepaints.size(), 1u);
        EXPECT_EQ(frame.windowRepaints[0], 0) << "repainted before the gauge first moved";
        EXPECT_FALSE(fake.messageTexts().isEmpty()) << "and the work went on after it";
    }
}

} // namespace
} // namespace kestrin
