// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/LogReaders.h"
#include "import/LogSource.h"

namespace kestrin::test {
namespace {

class NiftySettingsCommandTest : public ImportTest {
protected:
    void read(const QStringList& lines) {
        LogSource log(logBytes(lines));
        ReadNiftyLog(p, ctx, log);
    }
};

// A settings command ("＞SET" in any case at the start of a line) is passed over by the
// reading of the library list, so the choice typed after it still picks the library.
TEST_F(NiftySettingsCommandTest, IsKnownInAnyCaseAndOnlyInAsciiLetters) {
    const struct {
        const char* line;
        bool isSettings;
    } cases[] = {
        {"＞SET", true}, {"＞set", true}, {"＞SeTUP", true}, {"＞sEt 1", true}, {"＞ｓｅｔ", false},
        {"＞se", false}, {"＞", false},   {"＞SEX", false},  {">SET", false},   {"＞ SET", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        p.forms.freeSlot(1);
        p.CurrentForm = 0;
        platform.shown.clear();
        if (c.isSettings)
            platform.answer(Answer::Yes);
        read({QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL"),
              QStringLiteral("番号　総数　登録済　最新　　ライブラリ名"), QString::fromUtf8(c.line),
              QStringLiteral("＞3"), nifLine(5, 1)});
        EXPECT_EQ(p.forms[1].entryCount(), c.isSettings ? 1 : 0);
    }
}

} // namespace
} // namespace kestrin::test
