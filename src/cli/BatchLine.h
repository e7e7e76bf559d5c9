// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kestrin::cli {

// One line of a batch script split into words. Words are separated by blanks (spaces and
// tabs); a word in double quotes may hold blanks, and "" is an empty word. A line that is
// blank or starts with "#" holds no words. error is non-empty for a line that cannot be
// split (an unclosed quote, a quote inside a word).
struct BatchLine {
    QStringList words;
    QString error;

    static BatchLine split(QStringView line);
};

} // namespace kestrin::cli
