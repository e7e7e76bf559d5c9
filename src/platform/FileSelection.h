// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrin {

// Several files chosen at once, in the one text that a file dialog returns and that
// OpenFiles, the log import and the conversions take: the folder, then the names, all
// separated by NUL characters ("/d NUL a.dat NUL b.dat"). When the files lie in different
// folders every name is a full path, after the folder of the first file
// ("/d NUL /d/a.dat NUL /e/b.dat"). A name that begins with "/" is always a full path; any
// other name lies in the folder. A text without NUL is one full path (or a pattern).
struct FileSelection {
    QString folder;    // without a trailing "/", except the root
    QStringList paths; // full paths, in the order chosen

    // The text for chosen full paths: one path as it is, several in the form above.
    static QString join(const QStringList& paths);
    // The folder and full paths of a text of several files; nullopt for a text without NUL.
    static std::optional<FileSelection> split(const QString& text);
};

} // namespace kestrin
