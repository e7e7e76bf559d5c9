// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintCommands.h"

#include "frame/StatusBar.h"
#include "platform/PrintSurface.h"
#include "print/PrintJob.h"
#include "program/Messages.h"
#include "program/Program.h"

namespace kestrin {

namespace {

// The name a print job carries (and a file output is proposed after): the window's file
// name, or its caption when it has none.
QString documentName(const FormSlot& s) {
    const qsizetype open = s.caption.indexOf(u'[');
    const qsizetype close = s.caption.indexOf(u']', open + 1);
    // Empty brackets have close equal to open + 1 and fall back to the whole caption; "x [a.txt]"
    // gives open 2, close 8 and the five characters a.txt.
    if (open >= 0 && close > open + 1)
        return s.caption.mid(open + 1, close - open - 1);
    return s.caption;
}

} // namespace

void PrintCommand(Program& p) {
    ClearStatusHint(p);
    const int form = p.CurrentForm;
    if (!FormTable::validForm(form) || !p.forms[form].inUse())
        return;
    PrintDialogRequest request;
    request.helpContext = 1;
    request.documentName = documentName(p.forms[form]);
    const PrintDialogResult chosen = p.platform.printDialog(request);
    if (chosen.outcome == DialogOutcome::Cancelled)
        return;
    if (chosen.outcome == DialogOutcome::Error) {
        say(p.platform, chosen.error);
        return;
    }
    Result<std::unique_ptr<PrintSurface>> opened = p.platform.openPrinter();
    if (!opened) {
        p.showWriteFailure(opened.error());
        return;
    }
    // Declared before the job, which keeps a reference to the surface, so the printer is destroyed
    // after it.
    const std::unique_ptr<PrintSurface> printer = std::move(*opened);
    PrintJob job(p, *printer, chosen.copies);
    // load() has already ended the job and, when the font failed, abandoned the surface and told
    // the user.
    if (!job.load())
        return;
    // When runDialog() returns false, the steps are run here in one go without a view.
    if (!p.frame().runDialog(job))
        job.runToEnd();
    if (!job.ended()) // the form went away without closing itself
        printer->abandon();
}

void PrinterSetupCommand(Program& p) {
    ClearStatusHint(p);
    const DialogResult r = p.platform.printerSetupDialog(2);
    if (r.outcome == DialogOutcome::Error)
        say(p.platform, r.error);
}

bool PrintWindow(Program& p, int form, PrintSurface& surface, int copies) {
    if (!FormTable::validForm(form) || !p.forms[form].inUse())
        return false;
    bool completed = false;
    // PrintJob takes its form from p.CurrentForm in its constructor, so it has to be built inside
    // withForm(); completed stays false when load() fails or a step ends in an error.
    p.withForm(form, [&] {
        PrintJob job(p, surface, copies);
        if (!job.load())
            return;
        job.runToEnd();
        completed = job.completed();
    });
    return completed;
}

} // namespace kestrin
