#include "qt/FontSupport.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Each Windows face a setting may carry shows in its own stand-in, not in the face that
// catches unknown names.
TEST(FontSupport, EachWindowsFaceTakesItsOwnSubstitute) {
    for (const char* face : {"IPAGothic", "IPAMincho"})
        if (!QFontDatabase::hasFamily(QString::fromUtf8(face)))
            GTEST_SKIP() << "needs the IPA fonts (fonts-ipafont-gothic, fonts-ipafont-mincho)";
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"System", "IPAGothic"},
        {"NoSuchFaceAnywhere", "IPAGothic"},
    };
    for (const auto& c : cases)
        for (bool bold : {false, true}) {
            FontSetting setting{QString::fromUtf8(c.stored), 12};
            setting.bold = bold;
            const QFont f = fontOf(setting);
            EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(c.shown)) << c.stored;
            EXPECT_EQ(f.family(), QString::fromUtf8(c.stored)) << "the setting keeps its name";
        }
}

} // namespace
} // namespace kestrin
