// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/FontSupport.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Each Windows face a setting may carry shows in its own stand-in, not in the face that
// catches unknown names.
TEST(FontSupport, EachWindowsFaceTakesItsOwnSubstitute) {
    // fontconfig names the faces in the session's language: IPAゴシック under a Japanese
    // locale. The fonts are a set-up dependency (fonts-ipafont-gothic, fonts-ipafont-mincho).
    const QString gothic = QFontInfo(QFont(QStringLiteral("IPAGothic"))).family();
    const QString mincho = QFontInfo(QFont(QStringLiteral("IPAMincho"))).family();
    ASSERT_TRUE(gothic == u"IPAGothic" || gothic == u"IPAゴシック") << gothic.toStdString();
    ASSERT_TRUE(mincho == u"IPAMincho" || mincho == u"IPA明朝") << mincho.toStdString();
    const struct {
        const char* stored;
        QString shown;
    } cases[] = {
        {"ＭＳ 明朝", mincho},
        {"ＭＳ ゴシック", gothic},
        {"System", gothic},
        {"NoSuchFaceAnywhere", gothic},
    };
    for (const auto& c : cases)
        for (bool bold : {false, true}) {
            FontSetting setting{QString::fromUtf8(c.stored), 12};
            setting.bold = bold;
            const QFont f = fontOf(setting);
            EXPECT_EQ(QFontInfo(f).family(), c.shown) << c.stored;
            EXPECT_EQ(f.family(), QString::fromUtf8(c.stored)) << "the setting keeps its name";
        }
}

} // namespace
} // namespace kestrin
