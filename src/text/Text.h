// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <climits>
#include <compare>
#include <cstdint>

namespace kestrin {

// The number at the start of a text: an optional sign, digits, a decimal point and an
// exponent, with blanks, tabs and line feeds ignored wherever they stand, read up to the first
// character that cannot continue the number; 0 when there is none. The decimal mark is "."
// whatever the process's locale; a number too large for a double is infinity.
double NumericValue(QStringView text);
// The characters NumericValue passes over wherever they stand: blank, tab and line feed.
inline bool numericBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// NumericValue without building the number's text when the text is digits and blanks alone,
// as the columns of a size, a count or an entry number mostly are; the same value always.
inline double columnValue(QStringView text) {
    if (text.size() <= 18) {
        // Eighteen digits cannot overflow.
        long long v = 0;
        bool digits = false;
        for (QChar c : text) {
            const unsigned d = unsigned(c.unicode()) - '0';
            if (d <= 9) {
                v = v * 10 + d;
                digits = true;
            } else if (c.unicode() != ' ') {
                return NumericValue(text);
            }
        }
        return digits ? double(v) : 0.0;
    }
    long long v = 0;
    bool digits = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            if (v > LLONG_MAX / 20)
                return NumericValue(text);
            v = v * 10 + (u - '0');
            digits = true;
        } else if (u != ' ') {
            return NumericValue(text);
        }
    }
    return digits ? double(v) : 0.0;
}

// The year a two-digit year column stands for: 80-99 are 1980-1999, 00-79 are 2000-2079. The
// listings of these nets run from the 1980s into the mid-2000s. Whatever else the column reads
// as (its NumericValue: a blank, a stray character) takes the same rule: a value below 80
// gains 2000, any other 1900.
double windowedYear(double twoDigitYear);

// A date written yy/mm/dd in a text (an entry's date field, a search criterion): year, month
// and day are the NumericValue of the two characters at start, start + 3 and start + 6
// (columns from 1, empty past the end), the year windowed. Dates compare year first, then
// month, then day.
struct ColumnDate {
    double year = 0;
    double month = 0;
    double day = 0;
    auto operator<=>(const ColumnDate&) const = default;
};
ColumnDate columnDate(QStringView text, qsizetype start);

// Nearest integer, a value exactly halfway going to the even one. Out-of-range values and NaN
// are clamped to the range of the result.
int64_t roundHalfEven(double value);

// NumericValue rounded half to even and clamped into [lo, hi].
int64_t roundedValue(QStringView text, int64_t lo, int64_t hi);

// 16-bit numbers read from text: rounded and clamped to -32768..32767.
int16_t toInt16(QStringView text);

// Whole-number percentage done * 100 / total, rounded half to even, capped at 100.
int percentOf(int64_t done, int64_t total);

// Columns count characters from 1. A range that starts past the end is empty, and a range
// that runs past the end stops there: a test on it is false, never an error.
QString mid(QStringView text, qsizetype start, qsizetype length);
QString midToEnd(QStringView text, qsizetype start);
QString left(QStringView text, qsizetype length);
QString right(QStringView text, qsizetype length);

// The text without the characters of blanks at either end.
QStringView trimmed(QStringView text, QStringView blanks);
// Leading and trailing blanks (U+0020) removed; other white space is kept.
inline QString trimBlanks(QStringView text) {
    return trimmed(text, u" ").toString();
}

// Upper and lower case as the program shows captions and compares keys.
QString upper(QStringView text);
QString lower(QStringView text);
bool equalsIgnoreCase(QStringView a, QStringView b);

// Text right-aligned in a field of the given width (longer texts are kept whole).
QString rightAligned(QStringView text, qsizetype width);

} // namespace kestrin
