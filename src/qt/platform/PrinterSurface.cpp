// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/PrinterSurface.h"

#include <QPrinter>

namespace kestrin {

// Starts the painter at a document's first line and keeps it active for the following ones, until
// endDocument or abandon ends it. Failures come back as a message, success as an empty string.
PrinterSurface::~PrinterSurface() {
    if (painter_.isActive())
        abandon();
}

QString PrinterSurface::failure() const {
    const QString name = printer_.printerName();
    return name.isEmpty() ? QStringLiteral("印刷できませんでした。")
                          : QStringLiteral("プリンタ「%1」で印刷できませんでした。").arg(name);
}

QString PrinterSurface::setFont(const FontSetting& font) {
    painter_.setFont(font);
    return QString();
}

QString PrinterSurface::printLine(const QString& text) {
    if (!painter_.isActive() && !painter_.begin(&printer_))
        return failure();
    if (!painter_.drawLine(text) || printer_.printerState() == QPrinter::Error)
        return failure();
    return QString();
}

QString PrinterSurface::endDocument() {
    // A document with no lines printed never started a job, which counts as success.
    if (!painter_.isActive())
        return QString();
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
        return failure();
    return QString();
}

void PrinterSurface::abandon() {
    // Abort comes before end, because ending first would complete the job and let it print.
    printer_.abort();
    if (painter_.isActive())
        painter_.end();
}

} // namespace kestrin
