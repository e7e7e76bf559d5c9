// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/LogSource.h"
#include "text/Text.h"

#include <random>

namespace kestrin::test {
namespace {

class ReadGaugeTest : public ImportTest {};

// The gauge shows the whole percentage of the bytes read after every line and changes only
// when that percentage does, whatever the line lengths and the log's size.
TEST_F(ReadGaugeTest, ShowsThePercentageOfEveryLineAndChangesOnlyWithIt) {
    std::mt19937 random(7);
    for (const int64_t total : {int64_t(1), int64_t(3), int64_t(7), int64_t(199), int64_t(200),
                                int64_t(201), int64_t(65537), int64_t(20'000'019)}) {
        SCOPED_TRACE(total);
        ReadProgress progress(p, total);
        const int changesBefore = frame.gaugeChanges;
        int changes = 0;
        QString shown = p.status.gaugeText;
        int64_t done = 0;
        const int64_t longest = std::max<int64_t>(1, total / 150);
        // Lines of any length, empty ones among them, and some past the end.
        while (done < total + 3 * longest) {
            const int64_t bytes = int64_t(random() % uint32_t(longest + 1));
            done += bytes;
            progress.add(bytes);
            const int expected = percentOf(done, total);
            const QString text = QString::number(expected) + u'%';
            if (text != shown) {
                shown = text;
                ++changes;
            }
            ASSERT_EQ(p.status.gaugeText, text) << "after " << done << " bytes";
            ASSERT_EQ(p.status.gaugePercent, expected);
        }
        EXPECT_EQ(frame.gaugeChanges - changesBefore, changes);
        progress.end();
    }
}

} // namespace
} // namespace kestrin::test
