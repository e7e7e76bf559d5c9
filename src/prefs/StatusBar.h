#pragma once

#include <QString>

namespace kestrin {

struct Program;

// What the status bar and the toolbar tip show. The core sets it; the view draws it when told
// through Frame::statusChanged() or Frame::gaugeChanged().
struct StatusBar {
    QString hint;    // Label1
    QString tipText; // the toolbar tip Label2
    bool tipVisible = false;
    int tipLeftTwips = 0;
    QString counters[3] = {QStringLiteral("    0/    0"), QStringLiteral("    0/    0"),
                           QStringLiteral("    0/    0")};
    bool gaugeVisible = false;
    int gaugePercent = 0;
    QString gaugeText = QStringLiteral("0%");
    bool insertMode = true; // "挿入"; false: "上書"

    QString insertModeText() const {
        return insertMode ? QStringLiteral("挿入") : QStringLiteral("上書");
    }
};

// "a/b" with a and b right-aligned in five characters each.
QString counterText(long long a, long long b);
QString unknownCounterText(long long total); // "    ?/" and the total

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
void ToggleInsertMode(Program& p);

// The hints shown while the pointer is over the status bar's own items; each hides the tip.
QString statusHintLabelHint();            // over the hint label itself
QString counterHint(int counter);         // over Label5(0), Label5(1), Label5(2)
QString insertIndicatorHint(bool insert); // over the insert/overwrite indicator
void HoverHintLabel(Program& p);
void HoverCounter(Program& p, int counter);
void HoverInsertIndicator(Program& p);

} // namespace kestrin
