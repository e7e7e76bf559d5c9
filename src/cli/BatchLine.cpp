// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchLine.h"

namespace kestrin::cli {

namespace {

// Splits a script line into words in one pass from left to right, with i on the next character not
// yet taken. An error clears the words found so far, so a caller gets either words or an error,
// and neither for a blank or comment line.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

} // namespace

BatchLine BatchLine::split(QStringView line) {
    BatchLine out;
    while (!line.isEmpty() && (line.back() == u'\r' || line.back() == u'\n'))
        line.chop(1);
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    // A "#" starts a comment as the first character after the blanks; further on it is part of a
    // word.
    if (i == n || line[i] == u'#')
        return out;

    while (i < n) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        QString word;
        if (line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0) {
                out.error = QStringLiteral("a quoted word is not closed");
                out.words.clear();
                return out;
            }
            word = line.mid(i + 1, close - i - 1).toString();
            i = close + 1;
            // Without this check "a b"c would pass as two words with no blank between them.
            if (i < n && !isBlank(line[i])) {
                out.error = QStringLiteral("a quoted word must end before a blank");
                out.words.clear();
                return out;
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(line[i])) {
                if (line[i] == u'"') {
                    out.error = QStringLiteral("a quote stands inside a word");
                    out.words.clear();
                    return out;
                }
                ++i;
            }
            word = line.mid(start, i - start).toString();
        }
        out.words << word;
    }
    return out;
}

} // namespace kestrin::cli
