// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontSetting.h"

#include <QColor>
#include <QFont>
#include <QPainter>

class QPagedPaintDevice;

namespace kestrin {

// Lays printed lines out on the pages of a paged device (a printer or a PDF writer), one text
// line under the other from the top of the printable area, in one font and colour. A line is
// never wrapped: what passes the printable width is cut off. The next line goes on a new page
// when it would run into the page's foot, which holds the page number ("- 1 -") of every page
// that has lines, counted from 1 in each document. The same layout serves the printer and
// PDF files.
class PagedTextPainter {
public:
    // The printing font; its colour, when none was chosen, is black: paper is white whatever
    // the desktop's colours.
    void setFont(const FontSetting& font);

    // Starts painting on a device, on page 1 of a document; false when the device cannot be
    // painted on.
    bool begin(QPagedPaintDevice* device);
    bool isActive() const { return painter_.isActive(); }
    // The next line starts a new page of the same document. False when the device refuses
    // the page.
    bool newPage();
    // The next line starts a new document on a new page of the same device: its pages are
    // numbered from 1 again.
    bool newDocument();
    // Draws one line, after a new page when it does not fit; false when the new page failed.
    bool drawLine(const QString& text);
    // Ends painting; false when the device reports a failure.
    bool end();

    // Lines drawn on the current page.
    int linesOnPage() const { return linesOnPage_; }

private:
    void setUpPage();
    void drawFoot();

    QPagedPaintDevice* device_ = nullptr;
    QPainter painter_;
    QFont font_;
    QFont footFont_;
    QColor colour_;
    double lineHeight_ = 0;
    double ascent_ = 0;
    double footTop_ = 0; // where the foot begins: lines end above it
    double y_ = 0;
    int linesOnPage_ = 0;
    int pageNumber_ = 1;
};

} // namespace kestrin
