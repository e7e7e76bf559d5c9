// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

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
