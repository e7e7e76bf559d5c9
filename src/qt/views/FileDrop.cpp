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

// How often a drop held back by a modal window looks whether it may open.
constexpr int kHeldDropRetryMs = 100;

// Opens what was dropped once drops are accepted: just after the drop, or, when a modal
// window has opened since, once it has closed (as a handed-over file waits for it). Nothing
// opens after the receiver has gone.
void openWhenAccepted(Program& p, QWidget* receiver, std::vector<DroppedItem> items, int delayMs) {
    QTimer::singleShot(delayMs, receiver, [&p, receiver, items = std::move(items)]() mutable {
        if (DropsAccepted(p))
            OpenDroppedFiles(p, items);
        else
            openWhenAccepted(p, receiver, std::move(items), kHeldDropRetryMs);
    });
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
    openWhenAccepted(p, receiver, std::move(items), 0);
}

} // namespace kestrin
