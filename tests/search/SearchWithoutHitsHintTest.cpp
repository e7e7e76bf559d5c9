// SPDX-License-Identifier: GPL-3.0-or-later
// A search without hits opens no window: when its end sound does not play either, the hint
// line says so.
#include "search/Search.h"

#include "program/Program.h"
#include "program/SoundEvents.h"
#include "search/SearchRun.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(SearchWithoutHitsHintTest, TheHintLineSaysSoWhenNoSoundPlays) {
    const QString said = QStringLiteral("該当するデータはありませんでした。");
    // The hint is due when three things come together: the search ran to its end, it found
    // nothing, and the end sound stayed silent. The first three rows silence it in different ways,
    // by the setting, by the device and by the sound file "not"; each of the last three breaks one
    // of the conditions.
    const struct {
        const char* what;
        bool soundOn;
        bool device;
        const char* endSound;
        const char* criterion; // searched in the registrant IDs
        bool closeBox;         // the user closes the progress window at once
        bool hint;
    } cases[] = {
        {"sounds off", false, true, "media/tada.wav", "XYZ", false, true},
        {"no sound device", true, false, "media/tada.wav", "XYZ", false, true},
        {"a silent end", true, true, "not", "XYZ", false, true},
        {"the end sound plays", true, true, "media/tada.wav", "XYZ", false, false},
        {"a hit opens its window", false, true, "media/tada.wav", "GBB", false, false},
        {"closed by the user", false, true, "media/tada.wav", "XYZ", true, false},
    };
    // Platform, frame and program are made anew for each row, so no hint, sound setting or result
    // window carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakePlatform platform;
        test::FakeFrame frame;
        Program p{platform, &frame};
        p.settings.soundOn = c.soundOn;
        p.settings.soundFiles[SearchEnd] = QString::fromLatin1(c.endSound);
        platform.soundDevice = c.device;
        // Slot 1 is filled directly, without a file, hence the count raised by hand below.
        FormSlot& s = p.forms[1];
        s.caption = QStringLiteral("NIFTY-Serve [A.DAT]");
        s.net = 1;
        s.Command = QStringLiteral("FGAL/3");
        p.forms.appendEntry(1, QStringLiteral("   1  GBB01234 96/11/28       1    1 B F.LZH  x"));
        ++p.forms.OpenDataCount;
        // Closed before the first tick, the search has looked at no entry, so it cannot say that
        // nothing was found.
        if (c.closeBox)
            frame.onSearchProgress = [](SearchRun& run) { run.onCloseBox(); };
        // A marker text tells a hint that was left alone from one that was cleared.
        p.status.hint = QStringLiteral("before");

        SearchRequest r;
        r.SearchMode = 12; // registrant ID, any criterion
        r.SearchCriteria[0] = QString::fromLatin1(c.criterion);
        RunSearch(p, r);
        EXPECT_EQ(p.status.hint, c.hint ? said : QStringLiteral("before"));
        EXPECT_TRUE(platform.shown.empty()) << "no message box";
    }
}

} // namespace
} // namespace kestrin
