// SPDX-License-Identifier: GPL-3.0-or-later
// Writing download lists closes the dialog: when the sound does not play, the hint line says
// that the lists were written.
#include "marks/MacroDialog.h"

#include "program/Program.h"
#include "program/SoundEvents.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(DownloadListHintTest, TheHintLineSaysTheListsAreWrittenWhenNoSoundPlays) {
    const QString said = QStringLiteral("ダウンロードリストを作成しました。");
    // The hint is expected when the lists were written and no sound played, which takes both the
    // setting and the device. A failed write leaves the hint empty even with sounds off.
    const struct {
        const char* what;
        bool soundOn;
        bool device;
        bool writable;
        bool hint;
    } cases[] = {
        {"sounds off", false, true, true, true},
        {"no sound device", true, false, true, true},
        {"the sound plays", true, true, true, false},
        {"a list cannot be written", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::FakePlatform platform;
        test::FakeFrame frame;
        Program p{platform, &frame};
        p.settings.soundOn = c.soundOn;
        // A sound is assigned in all cases, so the setting and the device alone decide whether it
        // plays.
        p.settings.soundFiles[DownList] = QStringLiteral("media/chord.wav");
        platform.soundDevice = c.device;
        FormSlot& s = p.forms[1];
        s.caption = QStringLiteral("PC-VAN [PCSOFT.DAT]");
        s.net = 2;
        s.Command = QStringLiteral("PCSOFT");
        p.forms.appendEntry(1, QStringLiteral("00012 a"), MarkState::NewMark);
        // The slot is filled by hand, so the count of open forms has to be raised by hand too.
        ++p.forms.OpenDataCount;
        p.settings.MacroDir = dir.path();
        if (!c.writable) { // a folder of the list's name stands in the way
            // Net 2 and the date 1996-03-31 give the name PC960331.DAT. The subfolder x keeps the
            // folder from being empty, so it cannot simply be removed or replaced by a file.
            QDir().mkpath(dir.file(QStringLiteral("PC960331.DAT/x")));
            // Yes lets the dialog go on to the write, which then fails.
            platform.answer(Answer::Yes, QStringLiteral("上書きしますか？"));
        }

        MacroDialog d(p);
        // A fixed date keeps the list's name predictable.
        d.load(QDate(1996, 3, 31));
        d.onOk();
        EXPECT_EQ(d.written, c.writable);
        EXPECT_EQ(p.status.hint, c.hint ? said : QString());
    }
}

} // namespace
} // namespace kestrin
