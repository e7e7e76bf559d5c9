// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DroppedFiles.h"

#include "catalogue/Opening.h"
#include "frame/Sounds.h"
#include "platform/FileSelection.h"
#include "platform/Files.h"
#include "program/Program.h"

#include <QStringList>

namespace kestrin {

namespace {

// A refusal names at most this many items; the rest are counted.
constexpr qsizetype kNamed = 10;

QString refusal(const QStringList& names, const QString& why) {
    QString text;
    for (qsizetype i = 0; i < names.size() && i < kNamed; ++i)
        text += u'「' + names[i] + QStringLiteral("」\n");
    if (names.size() > kNamed)
        text += QStringLiteral("ほか%1個\n").arg(names.size() - kNamed);
    return text + why;
}

} // namespace

bool DropsAccepted(Program& p) {
    return p.menu.topMenusEnabled && !p.platform.modalOpen();
}

void OpenDroppedFiles(Program& p, const std::vector<DroppedItem>& items) {
    QStringList folders;               // the folders of the dropped files, in order
    std::vector<QStringList> inFolder; // the files of each folder, in the order dropped
    QStringList droppedFolders;
    QStringList elsewhere;
    for (const DroppedItem& item : items) {
        if (!item.local) {
            elsewhere << item.path;
            continue;
        }
        if (files::folderExists(item.path)) {
            droppedFolders << item.path;
            continue;
        }
        const QString folder = files::folderPart(item.path);
        qsizetype i = folders.indexOf(folder);
        if (i < 0) {
            i = folders.size();
            folders << folder;
            inFolder.emplace_back();
        }
        inFolder[size_t(i)] << item.path;
    }

    bool lastOverflowed = false; // the request before had more files than free windows
    for (const QStringList& request : inFolder) {
        const int free = FormTable::kMaxData - p.forms.OpenDataCount;
        if (free <= 0) {
            // A request with more files than free windows stopped at the limit with its
            // message; else the limit is said here, once, as the open command says it before
            // its dialog.
            if (!lastOverflowed)
                ShowLimitNotice(p, DataWindowLimit);
            break;
        }
        lastOverflowed = request.size() > free;
        OpenFiles(p, FileSelection::join(request), OpenedPath::Picked);
    }

    QString pending;
    if (!droppedFolders.isEmpty())
        pending = refusal(droppedFolders, QStringLiteral("フォルダーは開けません。"));
    if (!elsewhere.isEmpty()) {
        if (!pending.isEmpty())
            pending += QStringLiteral("\n\n");
        pending += refusal(
            elsewhere, QStringLiteral("このコンピューター上のファイルではないので開けません。"));
    }
    p.showPendingError(pending);
}

} // namespace kestrin
