// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Text.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <climits>

// Column helpers shared by the log readers and the merge. Columns count characters from 1;
// anything past the end of a line is empty, so a test on it is simply false.
namespace kestrin::logtext {

inline QChar at(QStringView s, qsizetype col) {
    return col >= 1 && col <= s.size() ? s[col - 1] : QChar();
}

inline QStringView cols(QStringView s, qsizetype start, qsizetype length) {
    if (start < 1 || length <= 0 || start > s.size())
        return {};
    return s.mid(start - 1, std::min(length, s.size() - start + 1));
}

inline QStringView colsToEnd(QStringView s, qsizetype start) {
    if (start < 1)
        start = 1;
    if (start > s.size())
        return {};
    return s.mid(start - 1);
}

// Whether columns start..start+length-1 all exist and are ASCII spaces.
inline bool blanksAt(QStringView s, qsizetype start, qsizetype length) {
    if (start < 1 || start + length - 1 > s.size())
        return false;
    for (qsizetype i = start - 1; i < start - 1 + length; ++i)
        if (s[i] != u' ')
            return false;
    return true;
}

// NumericValue with a fast path for the common case of digits and blanks only.
inline double numeric(QStringView s) {
    return columnValue(s);
}

// A whole number read from text: rounded half to even and clamped to the int range.
inline int wholeNumber(QStringView s) {
    return int(roundHalfEven(std::clamp(numeric(s), double(INT_MIN), double(INT_MAX))));
}

// Blanks at both ends of a log line: ASCII spaces and ideographic spaces (U+3000). Screens
// of the nets centre and pad with either, and no banner or key begins or ends with one.
inline QStringView trimmed(QStringView s) {
    return kestrin::trimmed(s, u" \u3000");
}

} // namespace kestrin::logtext
