// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSelection.h"

namespace kestrin {

namespace {

QString folderOf(const QString& path) {
    // A slash at position 0, or none at all, gives the root: "/a.dat" lies in "/".
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString FileSelection::join(const QStringList& paths) {
    if (paths.size() <= 1)
        return paths.isEmpty() ? QString() : paths.front();
    const QString folder = folderOf(paths.front());
    bool oneFolder = true;
    // One path from another folder switches every name to its full path, since the text can carry
    // only one folder.
    for (const QString& p : paths)
        oneFolder = oneFolder && folderOf(p) == folder;
    QString text = folder;
    for (const QString& p : paths)
        text += QChar(0) + (oneFolder ? nameOf(p) : p);
    return text;
}

std::optional<FileSelection> FileSelection::split(const QString& text) {
    if (!text.contains(QChar(0)))
        return std::nullopt;
    const QStringList parts = text.split(QChar(0));
    FileSelection s;
    s.folder = parts.front();
    // "/d//" becomes "/d", while the root "/" keeps its only character.
    while (s.folder.size() > 1 && s.folder.endsWith(u'/'))
        s.folder.chop(1);
    // The root already ends in "/", so a name there becomes "/a.dat" and not "//a.dat".
    const QString prefix = s.folder.endsWith(u'/') ? s.folder : s.folder + u'/';
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& name = parts[i];
        // Empty parts, such as the one after a closing NUL, are dropped, so paths can end up
        // empty.
        if (!name.isEmpty())
            s.paths << (name.startsWith(u'/') ? name : prefix + name);
    }
    return s;
}

} // namespace kestrin
