// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QPrintDialog;

namespace kestrin {

// The print dialog asks before printing over an existing file, but takes a symbolic link that
// leads nowhere for a free name: it opens the file through the link (making the file the link
// pointed to) and removes the link. With this in place, OK on such a name first asks through
// ask (true: replace); No keeps the dialog open, Yes removes the link so that the PDF file
// takes its place and nothing is made where the link pointed.
void askBeforePrintingOverALink(QPrintDialog& dialog, std::function<bool(const QString&)> ask);

} // namespace kestrin
