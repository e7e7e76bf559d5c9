// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pdf/PagedTextPainter.h"
#include "platform/PrintSurface.h"

class QPrinter;

namespace kestrin {

// Printing on the program's printer: each document is a print job of its own, sent when the
// document ends.
class PrinterSurface : public PrintSurface {
public:
    explicit PrinterSurface(QPrinter& printer) : printer_(printer) {}
    ~PrinterSurface() override;

    QString setFont(const FontSetting& font) override;
    QString printLine(const QString& text) override;
    QString endDocument() override;
    void abandon() override;
    QString finish() override { return QString(); }

private:
    QString failure() const;

    QPrinter& printer_;
    PagedTextPainter painter_;
};

} // namespace kestrin
