// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/StatusBarState.h"

#include <QString>

namespace kestrin {

struct Program;

void BeginGauge(Program& p);
// Repaints only when the shown text changes.
void UpdateGauge(Program& p, int percent);
void EndGauge(Program& p);

// Label5(0) for the form: caret entry / entry count.
void PosXY(Program& p, int form);
// Label5(1) and Label5(2) for the form; 0 or less gives the "?" form.
void ShowMarkCounters(Program& p, int form);
// All three counters back to "    0/    0".
void ResetCounters(Program& p);

// Hides the tip and empties the hint.
void ClearStatusHint(Program& p);
// Hides the tip and shows the text in the hint line.
void ShowStatusHint(Program& p, const QString& hint);
void ToggleInsertMode(Program& p);

// The hints shown while the pointer is over the status bar's own items; each hides the tip.
QString statusHintLabelHint();            // over the hint label itself
QString counterHint(int counter);         // over Label5(0), Label5(1), Label5(2)
QString insertIndicatorHint(bool insert); // over the insert/overwrite indicator
void HoverHintLabel(Program& p);
void HoverCounter(Program& p, int counter);
void HoverInsertIndicator(Program& p);

} // namespace kestrin
