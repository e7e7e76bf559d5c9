// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ArchiveWalk.h"

#include <QDir>

#include <algorithm>

namespace kestrin::files {

void ArchiveWalk::add(const QString& folder, QStringList& out) {
    const std::optional<FileIdentity> id = fileIdentity(folder);
    // insert reports false for a device and inode pair already present, which ends the recursion.
    // A folder whose identity cannot be read is still walked, but not remembered.
    if (id && !walked_.insert({id->device, id->inode}).second)
        return;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (const QString& name : matchingFiles(folder, QStringLiteral("*.dat")))
        out << prefix + name;
    // Links to folders are listed too, hence the check above.
    QStringList subfolders =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(subfolders.begin(), subfolders.end(), nameOrder);
    for (const QString& name : subfolders)
        add(prefix + name, out);
}

} // namespace kestrin::files
