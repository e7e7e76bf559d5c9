// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace kestrin::test {

// What a program prints on stdout for these arguments.
inline QString outputOf(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    proc.waitForFinished(60000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// The terms of a help text: its "  TERM  description" lines without the description
// ("show [--format text|tsv|json] FILE..."). A term too long for its line goes on on the next
// ones, indented less than the descriptions are.
inline QStringList helpTerms(const QString& help) {
    static const QRegularExpression term(QStringLiteral("^  (\\S+(?: \\S+)*)(?:(  +)\\S.*)?$"));
    static const QRegularExpression more(QStringLiteral("^( +)(\\S.*)$"));
    const QStringList lines = help.split(u'\n');
    qsizetype column = 1000;
    for (const QString& line : lines)
        if (const auto m = term.match(line); m.hasMatch() && m.capturedLength(2) > 0)
            column = std::min(column, 2 + m.capturedLength(1) + m.capturedLength(2));
    QStringList terms;
    bool open = false;
    for (const QString& line : lines) {
        if (const auto m = term.match(line); m.hasMatch()) {
            terms << m.captured(1);
            open = m.capturedLength(2) == 0;
        } else if (const auto c = more.match(line);
                   c.hasMatch() && open && c.capturedLength(1) < column) {
            terms.last() += u' ' + c.captured(2);
        } else {
            open = false;
        }
    }
    return terms;
}

inline QStringList optionsIn(const QString& text) {
    QStringList options;
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    for (auto it = option.globalMatch(text); it.hasNext();) {
        const QString o = it.next().captured(0);
        if (!options.contains(o))
            options << o;
    }
    return options;
}

} // namespace kestrin::test
