// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pdf/PagedTextPainter.h"
#include "platform/PrintSurface.h"

#include <QBuffer>
#include <QPageLayout>

#include <memory>

class QPdfWriter;

namespace kestrin {

// Printing into a PDF file: every document (each copy) starts on a new page of the one file,
// which is written only when the job finishes, through a temporary file renamed over the
// target, so that a failed or abandoned job leaves an existing file as it was.
class PdfFileSurface : public PrintSurface {
public:
    // The page layout a PDF gets unless the printer set-up chose another: A4 portrait with
    // margins of kMinimumMargin, at 1200 dots per inch.
    static QPageLayout defaultPageLayout();
    // The margin every printed page keeps at least on each side, in millimetres, so that a
    // printer prints the whole page, page number included.
    static constexpr double kMinimumMargin = 10;
    // The layout with each margin widened to kMinimumMargin where it is narrower (the
    // printer's own minimum, where it is larger, stays).
    static QPageLayout withMinimumMargins(QPageLayout layout);
    static constexpr int kResolution = 1200;

    PdfFileSurface(QString path, const QPageLayout& layout = defaultPageLayout(),
                   int resolution = kResolution);
    ~PdfFileSurface() override;

    void setTitle(const QString& title) override { title_ = title; }
    QString setFont(const FontSetting& font) override;
    QString printLine(const QString& text) override;
    QString endDocument() override;
    void abandon() override;
    QString finish() override;

private:
    // The writer over the in-memory file, with the painter begun on it.
    bool startWriter();

    QString path_;
    QString title_;
    QPageLayout layout_;
    int resolution_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    PagedTextPainter painter_;
    bool documentOpen_ = false;
    bool abandoned_ = false;
    bool finished_ = false;
};

} // namespace kestrin
