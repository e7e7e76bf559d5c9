// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

struct Program;

// "フォント(&F)..." (mnuSetFont, toolbar button 24): the font dialog over the display font
// ChildFont (help context 7); a choice is kept, written to the "Font" keys at once and laid
// out in every open window. A cancel changes nothing.
void SetFontCommand(Program& p);

// "印刷フォントの選択(&F)..." (mnuPrintFont, toolbar button 8): the same over the printing font
// PrintFont (help context 3, the printer's fonts); nothing is laid out again.
void PrintFontCommand(Program& p);

// Lays every open catalogue window (form -25 to 50) out again with the display font: header
// lines, rows that fit, a caret that no longer fits moved up onto the last row, row colours;
// then the status counters take the display colour.
void ApplyDisplayFont(Program& p);

} // namespace kestrin
