// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/PdfFileSurface.h"

#include "platform/Files.h"

#include <QPdfWriter>

#include <algorithm>

namespace kestrin {

namespace {

QString cannotWrite(const QString& path) {
    return QStringLiteral("「%1」に書き込めません。").arg(path);
}

} // namespace

QPageLayout PdfFileSurface::defaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMinimumMargin, kMinimumMargin, kMinimumMargin, kMinimumMargin),
                       QPageLayout::Millimeter);
}

// Works in millimetres and returns the layout in its own units: margins of 4 and 15 mm become 10
// and 15 mm.
QPageLayout PdfFileSurface::withMinimumMargins(QPageLayout layout) {
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    const QMarginsF wider(std::max(m.left(), kMinimumMargin), std::max(m.top(), kMinimumMargin),
                          std::max(m.right(), kMinimumMargin),
                          std::max(m.bottom(), kMinimumMargin));
    // In full-page mode the paintable area ignores the margins, so standard mode is needed for
    // them to take effect.
    layout.setMode(QPageLayout::StandardMode);
    // setMargins reads its numbers in the layout's own units. For other units a temporary
    // millimetre layout does the conversion, so 10 mm becomes about 28 points instead of 10.
    layout.setMargins(
        layout.units() == QPageLayout::Millimeter
            ? wider
            : QPageLayout(layout.pageSize(), layout.orientation(), wider, QPageLayout::Millimeter)
                  .margins(layout.units()));
    return layout;
}

PdfFileSurface::PdfFileSurface(QString path, const QPageLayout& layout, int resolution)
    : path_(std::move(path)), layout_(withMinimumMargins(layout)), resolution_(resolution) {}

// Ends painting while the writer and buffer still exist. Nothing is written to path_ here; only
// finish() does that.
PdfFileSurface::~PdfFileSurface() {
    if (painter_.isActive())
        painter_.end();
}

bool PdfFileSurface::startWriter() {
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setCreator(QStringLiteral("Kestrin"));
    writer_->setTitle(title_.isEmpty() ? files::fileNamePart(path_) : title_);
    // Resolution and page layout are set before painting begins, because the painter takes its
    // line height and foot position from the device at that moment.
    writer_->setResolution(resolution_);
    writer_->setPageLayout(layout_);
    return painter_.begin(writer_.get());
}

QString PdfFileSurface::setFont(const FontSetting& font) {
    painter_.setFont(font);
    return QString();
}

QString PdfFileSurface::printLine(const QString& text) {
    if (abandoned_ || finished_)
        return cannotWrite(path_);
    // The first line creates the writer, whose first page is already there; the first line after
    // endDocument() asks for a new page; other lines just continue.
    if (!writer_) {
        if (path_.isEmpty())
            return QStringLiteral("出力するファイルの名前がありません。");
        if (!startWriter())
            return cannotWrite(path_);
        documentOpen_ = true;
    } else if (!documentOpen_) {
        // The next copy begins on a page of its own, numbered 1.
        if (!painter_.newDocument())
            return cannotWrite(path_);
        documentOpen_ = true;
    }
    painter_.drawLine(text);
    return QString();
}

QString PdfFileSurface::endDocument() {
    // Only the flag changes. The page break waits for the next printLine, so the last copy leaves
    // no blank page behind it.
    documentOpen_ = false;
    return QString();
}

void PdfFileSurface::abandon() {
    abandoned_ = true;
    // Torn down from the user to the used: the painter paints on the writer, which writes into the
    // buffer.
    if (painter_.isActive())
        painter_.end();
    writer_.reset();
    buffer_.close();
}

QString PdfFileSurface::finish() {
    if (abandoned_ || finished_)
        return QString();
    // Set before anything can fail, so a second call returns an empty text and later lines are
    // refused, even after an error.
    finished_ = true;
    if (path_.isEmpty())
        return QStringLiteral("出力するファイルの名前がありません。");
    if (!writer_) {
        // Nothing was printed: the file still comes, with one empty page.
        if (!startWriter())
            return cannotWrite(path_);
    }
    // The PDF is completed in the buffer only when painting ends, so this must come before
    // buffer_.data() is read.
    if (!painter_.end())
        return cannotWrite(path_);
    writer_.reset();
    buffer_.close();
    const Result<> written = files::writeAtomically(path_, buffer_.data());
    return written ? QString() : cannotWrite(path_) + u'\n' + written.error();
}

std::unique_ptr<PrintSurface> openPdfFileSurface(const QString& path) {
    return std::make_unique<PdfFileSurface>(path);
}

} // namespace kestrin
