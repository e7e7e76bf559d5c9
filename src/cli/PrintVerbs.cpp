// SPDX-License-Identifier: GPL-3.0-or-later
// The verb of a batch script that prints a window, as the print command does, into a PDF file.

#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"

#include "frame/StatusBar.h"
#include "platform/PrintSurface.h"
#include "print/PrintCommands.h"

namespace kestrin::cli {

// "印刷": one copy of the window, in the printing font of the settings, on the pages a PDF
// printed from the desktop program gets. Failures are printed among the messages.
void verbPrint(BatchSession& s, const QStringList& args) {
    const int form = s.window(args[0]);
    if (args[1].isEmpty())
        throw BatchError{QStringLiteral("\"\" is no file name")};
    const QString path = BatchSession::absolutePath(args[1]);
    ClearStatusHint(s.p);
    std::unique_ptr<PrintSurface> pdf = openPdfFileSurface(path);
    PrintWindow(s.p, form, *pdf, 1);
}

} // namespace kestrin::cli
