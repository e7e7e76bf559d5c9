#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kestrin::test {

// What a program prints on stdout for these arguments.
inline QString outputOf(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    proc.waitForFinished(60000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// The terms of a help text: the first words of its "  TERM  description" lines, each with
// the rest of its term ("show [--format text|tsv|json] FILE...").
inline QStringList helpTerms(const QString& help) {
    QStringList terms;
    static const QRegularExpression term(QStringLiteral("^  (\\S+(?: \\S+)*)(?:  |$)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = term.globalMatch(help); it.hasNext();)
        terms << it.next().captured(1);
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
