// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ProgramIcon.h"

#include "platform/Files.h"

#include <QSize>
#include <QString>

namespace kestrin {

QIcon programIcon() {
    // Every catalogue window carries it: the pictures are read once per data folder. Kept
    // to the end of the process, past the application object it must not outlive.
    static QString loadedFrom;
    static QIcon* icon = nullptr;
    const QString folder = files::installDataFolder() + QStringLiteral("pictures/");
    if (!icon || folder != loadedFrom) {
        auto* fresh = new QIcon;
        for (int size : {16, 32, 48, 256})
            fresh->addFile(folder + QStringLiteral("kestrin-%1.png").arg(size), QSize(size, size));
        icon = fresh; // an icon read before stays alive: windows may still share its pictures
        loadedFrom = folder;
    }
    return *icon;
}

} // namespace kestrin
