// SPDX-License-Identifier: GPL-3.0-or-later
// How often the program's own code lists a folder (opendir), as this test program links it:
// the calls go through a wrapper (the linker's --wrap) that counts them by folder.
#pragma once

#include <QByteArray>
#include <QHash>

namespace kestrin::test {

// The folders listed since the last reset, with how often each was.
QHash<QByteArray, int>& folderListings();

} // namespace kestrin::test
