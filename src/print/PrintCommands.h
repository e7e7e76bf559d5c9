// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

class PrintSurface;
struct Program;

// "印刷(&P)..." (mnuPrint, Ctrl+P, toolbar button 6): the print dialog, then the progress
// form frmPrint printing CurrentForm's window. A cancelled dialog does nothing.
void PrintCommand(Program& p);

// "プリンタの設定(&R)..." (mnuPrintSet, toolbar button 7): the page setup of the program's
// printer.
void PrinterSetupCommand(Program& p);

// Prints the window of a form on a surface, as the print command does after its dialog, and
// runs the job to its end without a view. True when every copy was printed through.
bool PrintWindow(Program& p, int form, PrintSurface& surface, int copies = 1);

} // namespace kestrin
