// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kestrin {
namespace {

// Converts digits[.digits][e[sign]digits] (no sign in front) with "." as the decimal mark,
// whatever the process's locale. A value too large for a double is infinity and one too
// small is zero, as the C library's reading gives them.
double decimalValue(const std::string& number) {
    // When the number is out of range from_chars leaves value at 0.0, whether it was too large or
    // too small, so the result cannot come from value and the digits are looked at instead.
    double value = 0.0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc::result_out_of_range)
        return value;
    // Out of range: the decimal order of magnitude says which way.
    long long order = 0;
    // seen turns true at the first digit that is not zero. order ends as the power of ten that
    // puts the decimal point just before that digit: 123.4 gives 3, 0.001 gives -2.
    bool seen = false, fraction = false;
    const char* p = first;
    for (; p < last && *p != 'e'; ++p) {
        if (*p == '.') {
            fraction = true;
        } else if (!seen && *p == '0') {
            if (fraction)
                --order;
        } else {
            seen = true;
            if (!fraction)
                ++order;
        }
    }
    long long exponent = 0;
    // from_chars takes a minus sign but no plus sign, so a "+" after the "e" is stepped over.
    // Reading p[1] stays in bounds because a std::string ends in a null character.
    if (p < last)
        std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
    // 1e400 has order 1 and exponent 400, so it is infinity; 0.001e-400 gives -2 - 400 and is
    // zero.
    return order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

// Digits are tested by their code, '0' to '9', so a full-width digit ends the number and the casts
// to char below lose nothing.
double NumericValue(QStringView text) {
    // Gather the characters of the number without the ignorable ones, then convert.
    std::string number;
    bool negative = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && numericBlank(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Shared by the whole and the fractional part: "5." and ".5" are both numbers, while "." or a
    // sign alone gives 0.
    bool digits = false;
    for (skip(); i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; skip()) {
        number += char(text[i].unicode());
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        for (skip(); i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; skip()) {
            number += char(text[i].unicode());
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is gathered apart, with a cursor of its own, and joined to the number once it
    // has a digit: "12e" and "12e+" both read as 12.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        auto skipJ = [&] {
            while (j < n && numericBlank(text[j]))
                ++j;
        };
        skipJ();
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponent += char(text[j].unicode());
            ++j;
        }
        // Leading zeros of the exponent do not count; eleven digits after them already put
        // any value out of a double's range.
        bool expDigits = false;
        size_t significant = 0;
        for (skipJ(); j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9'; skipJ()) {
            const char d = char(text[j].unicode());
            // "1e0005" keeps "e5". The cap of eleven digits also keeps the exponent within the
            // long long that decimalValue reads it into.
            if ((d != '0' || significant > 0) && significant < 11) {
                exponent += d;
                ++significant;
            }
            ++j;
            expDigits = true;
        }
        // An exponent of zeros alone has kept no digit, so one is put back: "5e00" is passed on as
        // "5e0".
        if (expDigits)
            number += significant > 0 ? exponent : exponent + '0';
    }
    const double value = decimalValue(number);
    return negative ? -value : value;
}

double windowedYear(double twoDigitYear) {
    return twoDigitYear + (twoDigitYear < 80 ? 2000 : 1900);
}

// With "96/11/28" and start 1 the pairs begin at columns 1, 4 and 7 and give 1996, 11, 28. A start
// past the end leaves three empty views, which read as year 2000, month 0, day 0.
ColumnDate columnDate(QStringView text, qsizetype start) {
    auto two = [&](qsizetype at) {
        if (at < 1 || at > text.size())
            return QStringView();
        // When one character is left, the pair is that character alone.
        return text.mid(at - 1, std::min<qsizetype>(2, text.size() - (at - 1)));
    };
    return {windowedYear(NumericValue(two(start))), NumericValue(two(start + 3)),
            NumericValue(two(start + 6))};
}

int64_t roundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // Converting a double outside the range of int64_t is undefined behaviour, so NaN and both
    // ends are dealt with before the cast at the end.
    constexpr double lo = double(std::numeric_limits<int64_t>::min());
    constexpr double hi = 9.2233720368547748e18; // below 2^63
    if (value <= lo)
        return std::numeric_limits<int64_t>::min();
    if (value >= hi)
        return std::numeric_limits<int64_t>::max();
    // 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    return int64_t(r);
}

// Expects lo <= hi. The text is rounded to 64 bits first and clamped second, so "1e99" ends at hi.
int64_t roundedValue(QStringView text, int64_t lo, int64_t hi) {
    int64_t v = roundHalfEven(NumericValue(text));
    return v < lo ? lo : (v > hi ? hi : v);
}

int16_t toInt16(QStringView text) {
    return int16_t(roundedValue(text, -32768, 32767));
}

// A total of zero or less counts as finished, which also keeps the division from meeting zero. The
// product is formed in double, so a large done cannot overflow: 1 of 8 is 12.5 and gives 12, 3 of
// 8 is 37.5 and gives 38.
int percentOf(int64_t done, int64_t total) {
    if (total <= 0)
        return 100;
    int64_t p = roundHalfEven(double(done) * 100.0 / double(total));
    if (p > 100)
        return 100;
    return p < 0 ? 0 : int(p);
}

// Columns 4 to 13 of "ABCDE" give "DE". A start below 1 gives an empty text here, where midToEnd
// takes it as 1.
QString mid(QStringView text, qsizetype start, qsizetype length) {
    if (start < 1 || length <= 0 || start > text.size())
        return QString();
    qsizetype from = start - 1;
    qsizetype len = std::min(length, text.size() - from);
    return text.mid(from, len).toString();
}

QString midToEnd(QStringView text, qsizetype start) {
    if (start < 1)
        start = 1;
    if (start > text.size())
        return QString();
    return text.mid(start - 1).toString();
}

// QStringView::left gives the whole view for a negative length, so the test is what makes such a
// length empty; right needs it for the same reason.
QString left(QStringView text, qsizetype length) {
    if (length <= 0)
        return QString();
    return text.left(length).toString();
}

QString right(QStringView text, qsizetype length) {
    if (length <= 0)
        return QString();
    return text.right(length).toString();
}

// The result points into the characters of text and must not outlive them. On a text of blanks
// alone the first loop brings a up to b, the second does nothing, and the view is empty.
QStringView trimmed(QStringView text, QStringView blanks) {
    qsizetype a = 0, b = text.size();
    while (a < b && blanks.contains(text[a]))
        ++a;
    while (b > a && blanks.contains(text[b - 1]))
        --b;
    return text.mid(a, b - a);
}

QString upper(QStringView text) {
    return text.toString().toUpper();
}
QString lower(QStringView text) {
    return text.toString().toLower();
}

bool equalsIgnoreCase(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The early return also keeps the count of blanks above zero: "12" in a width of 5 gets three.
QString rightAligned(QStringView text, qsizetype width) {
    if (text.size() >= width)
        return text.toString();
    return QString(width - text.size(), u' ') + text.toString();
}

} // namespace kestrin
