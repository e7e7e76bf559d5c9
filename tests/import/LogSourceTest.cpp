// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/LogSource.h"
#include "import/NetDetect.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

QStringList lines(LogSource& log, std::vector<int64_t>* raw = nullptr) {
    QStringList out;
    QString line;
    int64_t bytes = 0;
    while (log.next(line, &bytes)) {
        out << line;
        if (raw)
            raw->push_back(bytes);
    }
    return out;
}

// A log in another encoding is read a line at a time straight from its bytes: ISO-2022-JP's
// designation holds past a line end, a byte order mark goes with the first line only, and the
// lengths the gauge counts are the log's own bytes.
TEST(LogSource, ReadsEachLineFromTheLogsOwnEncoding) {
    LogSource jis(QByteArray("\x1B$B!A\r\n!A\x1B(B\rx\n"), TextEncoding::Auto);
    EXPECT_EQ(jis.encoding(), TextEncoding::Iso2022Jp);
    std::vector<int64_t> raw;
    EXPECT_EQ(lines(jis, &raw), (QStringList{u"～"_qs, u"～"_qs, u"x"_qs}));
    EXPECT_EQ(raw, (std::vector<int64_t>{5, 5, 1}));

    LogSource utf8(QByteArray("\xEF\xBB\xBF\xE3\x81\x82\n\xEF\xBB\xBFx\xC0\xAF\xF0\x9F\x98\x80"),
                   TextEncoding::Auto);
    EXPECT_EQ(utf8.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(lines(utf8), (QStringList{u"あ"_qs, u"?x??"_qs}));
    EXPECT_EQ(utf8.unmapped(), 2);   // the second byte order mark and the emoji
    EXPECT_EQ(utf8.unreadable(), 2); // C0 AF

    // Shift-JIS keeps every byte as it always did, and counts those it cannot read.
    LogSource sjis(QByteArray("\x82\xA0\xFF\r\n\x81"));
    QString line;
    ASSERT_TRUE(sjis.next(line));
    EXPECT_EQ(line, QStringLiteral("あ") + QChar(0xDCFF));
    EXPECT_EQ(sjis.unreadable(), 1);
    sjis.finish();
    EXPECT_EQ(sjis.unreadable(), 2);
}

// The banner decides in every encoding, also after lines too short to be one and where a
// designation made on such a line holds.
TEST(LogSource, TheNetIsFoundInEveryEncoding) {
    const struct {
        const char* what;
        QByteArray bytes;
        int net;
    } cases[] = {
        {"UTF-8", "x\r\n  ようこそNIFTY-Serveへ  \r\n", 1},
        {"ISO-2022-JP designated on a short line",
         "\x1B$B\r\n$h$&$3$=\x1B(BNIFTY-Serve\x1B$B$X\x1B(B\r\n", 1},
        {"EUC-JP", "\xC5\xEC\xB5\xFE\r\n\xA4\xE8\xA4\xA6\xA4\xB3\xA4\xBDNIFTY-Serve\xA4\xD8", 1},
        {"no banner", "\xA4\xE8\xA4\xA6\r\n", 0},
    };
    for (const auto& c : cases) {
        const LogSource log(c.bytes, TextEncoding::Auto);
        EXPECT_EQ(detectNetInLog(log), c.net) << c.what;
    }
}

} // namespace
} // namespace kestrin
