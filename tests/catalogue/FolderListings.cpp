// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListings.h"

#include <dirent.h>

extern "C" DIR* __real_opendir(const char* name);

namespace kestrin::test {

QHash<QByteArray, int>& folderListings() {
    static QHash<QByteArray, int> listed;
    return listed;
}

} // namespace kestrin::test

extern "C" DIR* __wrap_opendir(const char* name) {
    ++kestrin::test::folderListings()[QByteArray(name)];
    return __real_opendir(name);
}
