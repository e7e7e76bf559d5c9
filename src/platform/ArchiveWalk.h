// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Files.h"

#include <QString>
#include <QStringList>

#include <set>
#include <utility>

namespace kestrin::files {

// The catalogues under folders, in the order the shell's archive commands take them: a
// folder's own *.dat files (any letter case) in nameOrder, then each of its subfolders in
// nameOrder, each the same way. A folder reached again (through a link to a folder already
// walked, or named twice) is not walked again, so a link loop ends. Hidden files and folders
// are passed over, as a pattern passes over hidden files.
class ArchiveWalk {
public:
    // Appends the catalogue paths under folder to out.
    void add(const QString& folder, QStringList& out);

private:
    std::set<std::pair<unsigned long long, unsigned long long>> walked_;
};

} // namespace kestrin::files
