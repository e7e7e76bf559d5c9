// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace kestrin::test {

// The text of a PDF as pdftotext (poppler-utils) gives it in layout mode: one printed line a
// line, pages separated by form feeds.
inline QString pdfText(const QString& path) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!run.waitForFinished(30000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << path.toStdString();
        return QString();
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The non-empty lines of each page, each with its runs of blanks made one (pdftotext spaces
// the columns by its own measure).
inline std::vector<QStringList> pdfPages(const QString& text) {
    std::vector<QStringList> pages;
    QStringList parts = text.split(u'\f');
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    for (const QString& part : parts) {
        QStringList lines;
        for (const QString& l : part.split(u'\n'))
            if (!l.trimmed().isEmpty())
                lines << l.simplified();
        pages.push_back(lines);
    }
    return pages;
}

// The fonts a PDF embeds, as pdffonts lists them.
inline QString pdfFonts(const QString& path) {
    QProcess run;
    run.start(QStringLiteral("pdffonts"), {path});
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

} // namespace kestrin::test
