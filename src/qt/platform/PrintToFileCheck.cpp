// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/PrintToFileCheck.h"

#include "platform/Files.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>

namespace kestrin {

void askBeforePrintingOverALink(QPrintDialog& dialog, std::function<bool(const QString&)> ask) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!box || !name)
        return;
    // clicked comes before accepted, which runs the dialog's own checks.
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog,
                     [box, name, ask = std::move(ask)](QAbstractButton* button) {
                         if (box->buttonRole(button) != QDialogButtonBox::AcceptRole ||
                             !name->isEnabled())
                             return;
                         QString path = name->text();
                         if (QDir::isRelativePath(path))
                             path = QDir::homePath() + u'/' + path; // as the dialog takes it
                         if (!files::danglingLink(path))
                             return;
                         if (ask(path)) {
                             QFile::remove(path); // the link, never what it points to
                             return;
                         }
                         // No: the dialog stays open, its accepted signal is not sent.
                         box->blockSignals(true);
                         QTimer::singleShot(0, box, [box] { box->blockSignals(false); });
                     });
}

} // namespace kestrin
