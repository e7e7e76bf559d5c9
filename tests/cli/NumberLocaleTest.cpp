// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using kestrin::test::CliRun;

const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");

bool decimalCommaLocaleInstalled() {
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const bool there = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_ALL, saved.c_str());
    return there;
}

TEST(NumberLocale, ASizeWithAPointIsTakenOnAGermanDesktop) {
    if (!decimalCommaLocaleInstalled())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed here (scripts/setup "
                        "generates it)";
    kestrin::test::TempDir dir;
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so the restore below can tell them apart.
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    // German number rules take a comma as the decimal sign, and a C parser that follows them stops
    // at the point and reads 0.4 as 0. The heading must therefore still say 0.4.
    const CliRun r =
        kestrin::test::runCli({QStringLiteral("search"), QStringLiteral("--size-min"),
                               QStringLiteral("0.4"), kSamples + QStringLiteral("nifty_fgal3.dat")},
                              dir.path(), dir.file(QStringLiteral("home")));
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("NIFTY-Serve [検索結果]\n"
                                                "検索方法:  サイズ検索\n"
                                                "検索条件:  0.4 以上\n")))
        << r.out.toStdString();
}

} // namespace
