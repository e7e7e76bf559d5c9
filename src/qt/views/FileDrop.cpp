// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/FileDrop.h"

#include "catalogue/DroppedFiles.h"
#include "program/Program.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace kestrin {

namespace {

bool wanted(Program& p, const QMimeData* data) {
    return data && data->hasUrls() && DropsAccepted(p);
}

} // namespace

void takeFileDrag(Program& p, QDragMoveEvent* e) {
    if (wanted(p, e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void takeFileDrop(Program& p, QDropEvent* e, QWidget* receiver) {
    if (!wanted(p, e->mimeData())) {
        e->ignore();
        return;
    }
    std::vector<DroppedItem> items;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            items.push_back({QDir::cleanPath(url.toLocalFile()), true});
        else
            items.push_back({url.toDisplayString(), false});
    }
    e->acceptProposedAction();
    QTimer::singleShot(0, receiver, [&p, items = std::move(items)] {
        if (DropsAccepted(p))
            OpenDroppedFiles(p, items);
    });
}

} // namespace kestrin
