// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace kestrin;

TEST(Cp932, DecodesAndEncodesJapanese) {
    const QString s = QStringLiteral("ﾃﾞｰﾀ名 データ ～－∥￠￡￢ ①");
    QByteArray b = cp932::encode(s);
    EXPECT_EQ(cp932::decode(b), s);
    EXPECT_EQ(cp932::byteLength(s), b.size());
    // Half-width katakana take one byte, full-width characters two.
    EXPECT_EQ(cp932::byteLength(u"ｱ"), 1);
    EXPECT_EQ(cp932::byteLength(u"ア"), 2);
    EXPECT_EQ(cp932::encode(u"～"), QByteArray("\x81\x60"));
}

TEST(Cp932, InvalidBytesRoundTripByteForByte) {
    // The explicit lengths matter: built from the bare literal, "a\0b" would end at its NUL and
    // test only "a".
    const QByteArray cases[] = {
        QByteArray("\x81", 1),      // lone lead byte at the end
        QByteArray("\x81\x20x", 3), // lead byte with a bad trail
        QByteArray("\x80\xA0\xFD\xFE\xFF", 5),
        QByteArray("\x85\x40", 2), // unmapped double-byte code
        QByteArray("a\0b", 3),     // NUL is an ordinary character
    };
    for (const QByteArray& c : cases) {
        QString d = cp932::decode(c);
        EXPECT_EQ(cp932::encode(d), c) << c.toHex().toStdString();
        EXPECT_EQ(cp932::byteLength(d), c.size());
    }
    // A fixed seed gives the same 200 blocks of 64 bytes on each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        QByteArray b;
        for (int i = 0; i < 64; ++i)
            b.append(char(rng() & 0xFF));
        QString d = cp932::decode(b);
        QByteArray again = cp932::encode(d);
        // Duplicate codes come back in their standard form: the same characters.
        EXPECT_EQ(cp932::decode(again), d);
    }
}

TEST(Cp932, DuplicateCodesComeBackInStandardForm) {
    // NEC-selected IBM extension ED40 and IBM extension FA5C are the same character.
    QString fromNec = cp932::decode(QByteArray("\xED\x40", 2));
    QString fromIbm = cp932::decode(QByteArray("\xFA\x5C", 2));
    EXPECT_EQ(fromNec, fromIbm);
    EXPECT_EQ(cp932::encode(fromNec), QByteArray("\xFA\x5C", 2));
}

// Blanks, tabs and newlines are skipped even between digits, so "1 2 3" reads as 123. Reading
// stops at the first character that cannot continue the number: "2e" keeps 2, while "--5" and
// full-width digits give 0.
TEST(NumericValue, ReadsTheNumberAtTheStart) {
    struct Case {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"", 0},       {u"abc", 0},    {u"12", 12}, {u"  12abc", 12}, {u"1 2 3", 123},
        {u"-5", -5},    {u"- 5", -5},   {u"+7", 7},  {u"3.25x", 3.25}, {u".5", 0.5},
        {u"1e3", 1000}, {u"1E+2", 100}, {u"2e", 2},  {u"\t4\n2", 42},  {u"--5", 0},
        {u"１２", 0},   {u"1,234", 1},  {u"7.", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumericValue(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

// Blanks inside the exponent's digits pass, its leading zeros do not count toward the cap,
// and a real overflow is infinity.
TEST(NumericValue, ExponentDigits) {
    EXPECT_EQ(NumericValue(u"1e1 2"), 1e12);
    EXPECT_EQ(NumericValue(u"1e000000000005"), 1e5);
    EXPECT_EQ(NumericValue(u"1E-000000000000002"), 0.01);
    EXPECT_EQ(NumericValue(u"2e0000000000000000"), 2);
    EXPECT_EQ(NumericValue(u"1E0310"), std::numeric_limits<double>::infinity());
}

TEST(Dates, TwoDigitYearsAreWindowed) {
    struct Case {
        double column, year;
    } years[] = {{80, 1980}, {99, 1999}, {0, 2000}, {79, 2079}, {5, 2005}, {79.5, 2079.5}};
    for (const Case& c : years)
        EXPECT_EQ(windowedYear(c.column), c.year) << c.column;

    EXPECT_EQ(columnDate(u"00/05/10", 1), (ColumnDate{2000, 5, 10}));
    EXPECT_EQ(columnDate(u"id 96/12/31 x", 4), (ColumnDate{1996, 12, 31}));
    EXPECT_LT(columnDate(u"99/12/31", 1), columnDate(u"00/01/01", 1));
    // Junk reads as its NumericValue; past the end a column is empty.
    EXPECT_EQ(columnDate(u"9x/1", 1), (ColumnDate{2009, 1, 0}));
    EXPECT_EQ(columnDate(u"", 1), (ColumnDate{2000, 0, 0}));
}

TEST(Rounding, HalfToEvenAndClamped) {
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.51), 3);
    EXPECT_EQ(toInt16(u"99999"), 32767);
    EXPECT_EQ(toInt16(u"-99999"), -32768);
    EXPECT_EQ(toInt16(u"1e300"), 32767);
    EXPECT_EQ(percentOf(1, 3), 33);
    EXPECT_EQ(percentOf(1, 8), 12); // 12.5 goes to the even 12
    // 5 of 4 would be 125, so the result is capped at 100; a total of zero also yields 100.
    EXPECT_EQ(percentOf(5, 4), 100);
    EXPECT_EQ(percentOf(0, 0), 100);
}

TEST(Columns, PastTheEndIsEmpty) {
    const QString s = QStringLiteral("ｱｲｳ漢字");
    EXPECT_EQ(mid(s, 4, 2), QStringLiteral("漢字"));
    // Positions start at 1 and count characters, not CP932 bytes: 字 is the fifth character but
    // starts at byte 6. A count past the end is cut short.
    EXPECT_EQ(mid(s, 5, 10), QStringLiteral("字"));
    EXPECT_EQ(mid(s, 6, 1), QString());
    EXPECT_EQ(mid(s, 0, 1), QString());
    EXPECT_EQ(midToEnd(s, 99), QString());
    EXPECT_EQ(trimBlanks(u"  a b  "), QStringLiteral("a b"));
    // Only the ASCII blank is trimmed here; the ideographic space U+3000 stays.
    EXPECT_EQ(trimBlanks(u"\u3000a\u3000"), QStringLiteral("\u3000a\u3000"));
    EXPECT_EQ(rightAligned(u"12", 5), QStringLiteral("   12"));
}
