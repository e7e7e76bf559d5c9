// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Encoding.h"
#include "support/Reencode.h"
#include "text/Cp932.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace kestrin;
using kestrin::test::reencode;

namespace {

std::string_view view(const QByteArray& b) {
    return std::string_view(b.constData(), size_t(b.size()));
}

QByteArray sjis(const QString& text) {
    return cp932::encode(text);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every character group of CP932 a log holds: NEC specials, NEC-selected and IBM extensions,
// the JIS symbols Windows reads its own way, half-width katakana.
const QString kExtensions = QStringLiteral("～－∥―①⑳Ⅰ㍉㈱∵≒纊ⅰ ｱｲｳｴｵﾝﾞﾟ･");
// Those ISO-2022-JP-3 has no code for.
const QString kWindowsOnly = QStringLiteral("￠￡￢髙￤");

std::string name(TextEncoding e) {
    switch (e) {
    case TextEncoding::Cp932:
        return "CP932";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::EucJp:
        return "EUC-JP";
    case TextEncoding::Iso2022Jp:
        return "ISO-2022-JP";
    default:
        return "auto";
    }
}

} // namespace

TEST(Encoding, RecognitionTellsEachEncodingByItsBytes) {
    struct Case {
        const char* what;
        QByteArray bytes;
        TextEncoding expected;
    };
    // In CP932 "東京" in EUC-JP reads as a katakana and the lead byte 0xEC, which has no
    // trail that makes a character. "漢字のデータ" reads as katakana and a kanji: valid in both.
    const QByteArray euc = reencode(sjis(QStringLiteral("東京のデータ")), "EUC-JP-MS");
    const QByteArray eucAndCp932 = reencode(sjis(QStringLiteral("漢字のデータ")), "EUC-JP-MS");
    const Case cases[] = {
        {"empty", QByteArray(), TextEncoding::Cp932},
        {"pure ASCII", "NIFTY-Serve\r\nFGAL\r\n", TextEncoding::Cp932},
        {"Shift-JIS", sjis(QStringLiteral("ようこそNIFTY-Serveへ ﾃﾞｰﾀ")), TextEncoding::Cp932},
        {"UTF-8", QStringLiteral("ようこそ ﾃﾞｰﾀ").toUtf8(), TextEncoding::Utf8},
        {"byte order mark alone", "\xEF\xBB\xBF", TextEncoding::Utf8},
        {"byte order mark and ASCII", "\xEF\xBB\xBFNIFTY\r\n", TextEncoding::Utf8},
        {"JIS X 0208", "\x1B$B$\"\x1B(B\r\n", TextEncoding::Iso2022Jp},
        {"JIS C 6226", "\x1B$@$\"\x1B(J\r\n", TextEncoding::Iso2022Jp},
        {"katakana only", "\x1B(I1\x1B(B", TextEncoding::Iso2022Jp},
        {"katakana designation alone", "\x1B(I1^_", TextEncoding::Iso2022Jp},
        {"JIS X 0208 with one stray byte", "\x1B$B$\"$$\x1B(B\r\nx\x82y\r\n",
         TextEncoding::Iso2022Jp},
        {"ASCII designation only", "x\x1B(By", TextEncoding::Iso2022Jp},
        {"an escape that designates nothing", "\x1B[0mNIFTY", TextEncoding::Cp932},
        {"escape sequences beside a byte above 0x7F", "\x1B$B$\"\x1B(B\x82\xA0",
         TextEncoding::Cp932},
        {"EUC-JP", euc, TextEncoding::EucJp},
        {"EUC-JP katakana beside kanji", euc + "\x8E\xB1\x8E\xDF", TextEncoding::EucJp},
        {"EUC-JP three-byte code", euc + "\x8F\xF3\xF3", TextEncoding::EucJp},
        {"EUC-JP cut in a character", euc + "\xA4", TextEncoding::EucJp},
        {"EUC-JP cut after a three-byte lead", euc + euc + "\x8F\xB0", TextEncoding::EucJp},
        {"EUC-JP that is valid CP932 as well", eucAndCp932, TextEncoding::Cp932},
        // 0x8E 0xB1 is a CP932 kanji as well: valid in both, it stays CP932.
        {"EUC-JP katakana alone", "\x8E\xB1\x8E\xB2", TextEncoding::Cp932},
        {"valid in both", "\xE0\xA1\xE9\xB0", TextEncoding::Cp932},
        {"UTF-8 part and Shift-JIS part",
         QStringLiteral("ようこそ").toUtf8() + sjis(QStringLiteral("ゆいＮＥＴ")),
         TextEncoding::Cp932},
        {"UTF-8 cut in a character", QByteArray("\xE3\x81\x82\xE3\x81"), TextEncoding::Cp932},
        {"UTF-8 surrogate", QByteArray("\xED\xA0\x80"), TextEncoding::Cp932},
        {"UTF-8 overlong", QByteArray("\xC0\xAF"), TextEncoding::Cp932},
        {"valid in none", QByteArray("\x82\xA0\xFF\x80"), TextEncoding::Cp932},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name(recogniseEncoding(view(c.bytes))), name(c.expected)) << c.what;
}

// One invalid sequence per 10 000 bytes is allowed (at least one), and only to an encoding
// that reads the file with fewer unreadable bytes than Shift-JIS does.
TEST(Encoding, RecognitionAllowsAFewInvalidSequences) {
    const QByteArray text = QStringLiteral("あいうえおデータ番号\r\n").repeated(800).toUtf8();
    ASSERT_GT(text.size(), 20000);
    ASSERT_LT(text.size(), 30000);
    const QByteArray bad("x\xC0\xAF"); // one overlong sequence
    const QByteArray ascii = QByteArray("NIFTY-Serve FGAL 1234 ABC.LZH\r\n").repeated(700);
    struct Case {
        const char* what;
        QByteArray bytes;
        TextEncoding expected;
    } cases[] = {
        {"UTF-8 with one bad sequence", text.left(600) + bad + text.mid(600), TextEncoding::Utf8},
        {"short UTF-8 with one bad sequence", text.left(300) + bad, TextEncoding::Utf8},
        {"two in 20 000 bytes", text + bad + bad, TextEncoding::Utf8},
        {"three in 20 000 bytes", text + bad + bad + bad, TextEncoding::Cp932},
        {"EUC-JP with a stray byte", reencode(sjis(QString::fromUtf8(text)), "EUC-JP-MS") + "\x80",
         TextEncoding::EucJp},
        // Shift-JIS that reads clean: however few its Japanese characters, they stay.
        {"ASCII and one kanji", ascii + sjis(QStringLiteral("漢")) + ascii, TextEncoding::Cp932},
        {"ASCII and one katakana", ascii + sjis(QStringLiteral("ｱ")), TextEncoding::Cp932},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name(recogniseEncoding(view(c.bytes))), name(c.expected)) << c.what;
}

// Every Shift-JIS file the program ships or is tested and fuzzed with reads as it always did.
TEST(Encoding, NoBundledSampleFixtureOrSeedIsTakenForAnotherEncoding) {
    const QStringList roots = {
        QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"),
        QStringLiteral(KESTRIN_FIXTURES "/import"),
        QStringLiteral(KESTRIN_SOURCE_DIR "/fuzz/corpus/convert_pack"),
        QStringLiteral(KESTRIN_SOURCE_DIR "/fuzz/corpus/convert_yui"),
    };
    int files = 0;
    for (const QString& root : roots) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("/stdout.txt")))
                continue; // what kestrin-cli prints, in UTF-8
            const QByteArray bytes = readFile(path);
            EXPECT_EQ(name(recogniseEncoding(view(bytes))), name(TextEncoding::Cp932))
                << path.toStdString();
            const Cp932Text text = toCp932(bytes);
            EXPECT_EQ(text.bytes, bytes) << path.toStdString();
            ++files;
        }
    }
    EXPECT_GT(files, 20);
}

// Logs made of the characters most easily taken for another encoding: half-width katakana
// (the bytes of UTF-8 continuations and EUC-JP), kanji whose two bytes both lie in EUC-JP's
// range, the extensions, next to ASCII and ordinary kana.
TEST(Encoding, GeneratedShiftJisLogsStayShiftJis) {
    QString eucLooking;
    for (int lead = 0xE0; lead <= 0xEF; ++lead)
        for (int trail = 0xA1; trail <= 0xFC; trail += 7) {
            const char two[2] = {char(lead), char(trail)};
            const QString c = cp932::decode(std::string_view(two, 2));
            if (c.size() == 1 && !cp932::isPlaceholder(c[0].unicode()))
                eucLooking += c;
        }
    ASSERT_GT(eucLooking.size(), 100);
    QString katakana;
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
        katakana += QChar(c);
    const QString pools[] = {katakana, eucLooking, kExtensions + kWindowsOnly,
                             QStringLiteral("あいうえおデータ番号　"),
                             QStringLiteral("0123456789 ABCDEF.LZH /:")};
    const QString banners[] = {QStringLiteral("ようこそNIFTY-Serveへ"),
                               QStringLiteral("―――― TOKYO  BBS ――――"), QString()};
    std::mt19937 rng(17);
    for (int log = 0; log < 300; ++log) {
        QString text = banners[log % 3] + QStringLiteral("\r\n");
        for (int line = 0; line < 40; ++line) {
            for (int i = 0; i < 30; ++i) {
                // Runs from one pool, as real text has them.
                const QString& pool = pools[rng() % (log % 2 ? 2 : 5)];
                for (int run = int(rng() % 4) + 1; run > 0; --run)
                    text += pool[qsizetype(rng() % size_t(pool.size()))];
            }
            text += QStringLiteral("\r\n");
        }
        const QByteArray bytes = sjis(text);
        ASSERT_EQ(name(recogniseEncoding(view(bytes))), name(TextEncoding::Cp932))
            << "log " << log << ": " << text.left(200).toStdString();
    }
}

// Every sample log and listing, converted with iconv to the forms logs survive in, reads
// back to the very bytes of the Shift-JIS original.
TEST(Encoding, SamplesReadBackByteForByteFromEveryOtherEncoding) {
    QList<QByteArray> originals;
    for (const char* folder : {"/data/samples/logs", "/data/samples/convert"}) {
        QDirIterator it(QStringLiteral(KESTRIN_SOURCE_DIR) + QLatin1String(folder), QDir::Files);
        while (it.hasNext())
            originals << readFile(it.next());
    }
    ASSERT_GE(originals.size(), 9);
    // Lines this short may be valid CP932 in their EUC-JP form too, which then stays CP932:
    // they are read with their encoding named.
    const QByteArray extensions =
        sjis(QStringLiteral("ﾃﾞｰﾀ\r\n") + kExtensions + QStringLiteral("\r\n"));
    const QByteArray windowsOnly = sjis(kWindowsOnly + QStringLiteral("\r\n"));

    const struct {
        const char* iconvName;
        TextEncoding encoding;
    } forms[] = {{"UTF-8", TextEncoding::Utf8},
                 {"EUC-JP-MS", TextEncoding::EucJp},
                 {"ISO-2022-JP-3", TextEncoding::Iso2022Jp}};
    for (const auto& form : forms) {
        for (const QByteArray& original : originals) {
            const Cp932Text text = toCp932(reencode(original, form.iconvName));
            EXPECT_EQ(name(text.readAs), name(form.encoding)) << form.iconvName;
            EXPECT_EQ(text.bytes, original)
                << form.iconvName << ": " << cp932::decode(original).left(80).toStdString();
            EXPECT_EQ(text.unmapped, 0) << form.iconvName;
        }
        QList<QByteArray> lines{extensions};
        if (form.encoding != TextEncoding::Iso2022Jp)
            lines << windowsOnly;
        for (const QByteArray& line : lines) {
            const Cp932Text text = toCp932(reencode(line, form.iconvName), form.encoding);
            EXPECT_EQ(text.bytes, line)
                << form.iconvName << ": " << cp932::decode(line).toStdString();
            EXPECT_EQ(text.unmapped, 0) << form.iconvName;
        }
    }
}

TEST(Encoding, ConversionKeepsWhatItCanAndCountsEveryPlaceholder) {
    struct Case {
        const char* what;
        QByteArray in;
        TextEncoding as;
        QByteArray expected;
        int64_t unmapped;
        int64_t unreadable = 0;
    };
    const Case cases[] = {
        {"byte order mark dropped", "\xEF\xBB\xBF\xE3\x81\x82\r\n", TextEncoding::Auto,
         "\x82\xA0\r\n", 0},
        {"characters CP932 lacks, one past U+FFFF among them", QStringLiteral("aé😀한b").toUtf8(),
         TextEncoding::Auto, "a???b", 3},
        // The JIS and Unicode readings of codes Windows reads its own way.
        {"WAVE DASH and its kin", QStringLiteral("〜−‖¢£¬—¥‾").toUtf8(), TextEncoding::Utf8,
         "\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA\x81\x5C\x5C\x7E", 0},
        {"Shift-JIS read as UTF-8 on request", "\x82\xA0x", TextEncoding::Utf8, "??x", 0, 2},
        {"an overlong UTF-8 sequence is one",
         "a\xC0\xAF\xE3\x81"
         "b",
         TextEncoding::Utf8, "a??b", 0, 4},
        {"UTF-8 surrogate and a byte past U+10FFFF", "\xED\xA0\x80\xF5", TextEncoding::Utf8, "??",
         0, 4},
        {"EUC-JP code with no character", "\xA9\xA1\xA4\xA2", TextEncoding::EucJp, "?\x82\xA0", 1},
        {"EUC-JP cut in a character", "\xA4\xA2\xA4", TextEncoding::EucJp, "\x82\xA0?", 0, 1},
        {"EUC-JP three-byte code with no character", "\x8F\xA1\xA1\xA4\xA2", TextEncoding::EucJp,
         "?\x82\xA0", 1},
        {"EUC-JP three-byte lead cut", "\xA4\xA2\x8F\xB0", TextEncoding::EucJp, "\x82\xA0?", 0, 2},
        {"EUC-JP bytes that start nothing", "\x80\x8E\x41\xFF", TextEncoding::EucJp, "??A?", 0, 3},
        {"JIS X 0208 after JIS C 6226", "\x1B$@$\"\x1B$B$$\x1B(B", TextEncoding::Auto,
         "\x82\xA0\x82\xA2", 0},
        {"JIS X 0208 line ends keep their set", "\x1B$B!A\r\n!A\x1B(B", TextEncoding::Auto,
         "\x81\x60\r\n\x81\x60", 0},
        {"JIS X 0201 katakana", "\x1B(I1^_\x1B(Bx", TextEncoding::Auto, "\xB1\xDE\xDFx", 0},
        // NEC specials and NEC-selected IBM extensions as Windows writes them in JIS; the
        // latter come back in their standard CP932 codes, as the codec writes them.
        {"Windows extensions under ESC $ B", "\x1B$B-!y!\x1B(B", TextEncoding::Auto,
         "\x87\x40\xFA\x5C", 0},
        {"JIS X 0213", "\x1B$(Q-!\x1B(B", TextEncoding::Auto, "\x87\x40", 0},
        {"JIS X 0212 (IBM extensions of eucJP-ms)", "\x1B$(Dss\x1B(B", TextEncoding::Auto,
         "\xFA\x40", 0},
        {"an escape it does not know is kept", "\x1B$B$\"\x1B(B\x1B[0mx", TextEncoding::Auto,
         "\x82\xA0\x1B[0mx", 0},
        {"a half code", "\x1B$B$\x1B(Bx", TextEncoding::Auto, "?x", 0, 1},
        {"a byte above 0x7F read as ISO-2022-JP", "\x1B(Ba\x82", TextEncoding::Iso2022Jp, "a?", 0,
         1},
        {"CP932 as it is, every byte kept", "\x82\xA0\xFF\x80", TextEncoding::Auto,
         "\x82\xA0\xFF\x80", 0},
    };
    for (const Case& c : cases) {
        const Cp932Text text = toCp932(c.in, c.as);
        EXPECT_EQ(text.bytes.toHex(' '), c.expected.toHex(' ')) << c.what;
        EXPECT_EQ(text.unmapped, c.unmapped) << c.what;
        EXPECT_EQ(text.unreadable, c.unreadable) << c.what;
        if (text.readAs != TextEncoding::Cp932)
            EXPECT_TRUE(isValidCp932(view(text.bytes))) << c.what;
    }
}

TEST(EncodingNotes, NameEachFileReadInAnotherEncodingOnOneLine) {
    EncodingNotes notes;
    EXPECT_EQ(notes.appendTo(QStringLiteral("1個追加、0個更新、0個消去しました。")),
              QStringLiteral("1個追加、0個更新、0個消去しました。"));
    Cp932Text shiftJis, utf8, euc;
    utf8.readAs = TextEncoding::Utf8;
    euc.readAs = TextEncoding::EucJp;
    euc.unmapped = 3;
    notes.add(QStringLiteral("/logs/plain.log"), shiftJis);
    notes.add(QStringLiteral("/logs/nifty.log"), utf8);
    notes.add(QStringLiteral("/logs/sub/Pcvan.txt"), euc);
    notes.add(QStringLiteral("/logs/clean.log"), TextEncoding::Cp932, 0, 0);
    notes.add(QStringLiteral("/logs/yui.log"), TextEncoding::Cp932, 0, 2);
    notes.add(QStringLiteral("/logs/tky.log"), TextEncoding::Utf8, 1, 4);
    EXPECT_EQ(
        notes.appendTo(QStringLiteral("1個追加、0個更新、0個消去しました。")),
        QStringLiteral("1個追加、0個更新、0個消去しました。\n"
                       "「NIFTY.LOG」はUTF-8、「PCVAN.TXT」はEUC-JP（Shift-JISにない文字3個）、"
                       "「YUI.LOG」はShift-JIS（読めないバイト2個）、「TKY.LOG」はUTF-8（Shift-"
                       "JISにない文字1個、読めないバイト4個）として読み込みました。"));
}
