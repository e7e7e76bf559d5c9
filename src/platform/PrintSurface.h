// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontSetting.h"

#include <QString>

#include <memory>

namespace kestrin {

// Where printed lines go: the program's printer, a PDF file, or a test's recorder. The print
// job hands it one line at a time; the surface lays the lines out on pages. Every call that
// can fail returns the failure's text, empty on success.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // The title the output carries where it has one (a PDF file's): the catalogue's caption.
    virtual void setTitle(const QString& title) { (void)title; }
    // The font and colour of the lines printed from now on.
    virtual QString setFont(const FontSetting& font) = 0;
    // Prints one line under the last one, without wrapping (a line wider than the page is cut
    // at its edge), on a new page when it does not fit. The first line after the start or
    // after endDocument() begins a new document.
    virtual QString printLine(const QString& text) = 0;
    // Ends the document begun last; nothing when no line has been printed since.
    virtual QString endDocument() = 0;
    // After a failure: gives up the document begun last and everything not yet delivered.
    virtual void abandon() = 0;
    // The job is over: output that waits for the end (a file) is written now.
    virtual QString finish() = 0;
};

// A surface writing a PDF file on A4 pages laid out as the program's printer lays them out
// when it prints to a file. Each document starts on a new page of the one file, which is
// written (safely: a temporary file renamed over the target) by finish(). Implemented over
// the toolkit's PDF writer in the library kestrin_pdf; it needs a QGuiApplication.
std::unique_ptr<PrintSurface> openPdfFileSurface(const QString& path);

} // namespace kestrin
