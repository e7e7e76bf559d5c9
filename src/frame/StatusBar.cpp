// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/StatusBar.h"

#include "program/Program.h"
#include "text/Text.h"

namespace kestrin {

// Stores each status bar change in p.status first and only then notifies the frame, so a redraw
// finds the new values in place. Gauge changes go out through gaugeChanged; counters, hint and
// insert mode use statusChanged. The hover functions choose a text and hand it to ShowStatusHint,
// which hides any toolbar tip as it sets the hint.
void BeginGauge(Program& p) {
    p.status.gaugeVisible = true;
    p.frame().gaugeChanged();
}

void UpdateGauge(Program& p, int percent) {
    QString text = QString::number(percent) + u'%';
    if (text == p.status.gaugeText)
        return;
    p.status.gaugePercent = percent;
    p.status.gaugeText = text;
    p.frame().gaugeChanged();
}

void EndGauge(Program& p) {
    // The full gauge is announced while still visible; the second notice hides it with the values
    // already back at 0%. An UpdateGauge of 0 right after the next BeginGauge therefore finds the
    // same text and sends nothing.
    p.status.gaugePercent = 100;
    p.status.gaugeText = QStringLiteral("100%");
    p.frame().gaugeChanged();
    p.status.gaugeVisible = false;
    p.status.gaugePercent = 0;
    p.status.gaugeText = QStringLiteral("0%");
    p.frame().gaugeChanged();
}

void PosXY(Program& p, int form) {
    // A form number the table rejects leaves counter 0 with its last text.
    if (!FormTable::validForm(form))
        return;
    const FormSlot& s = p.forms[form];
    p.status.counters[0] = counterText(s.caretEntry(), s.entryCount());
    p.frame().statusChanged();
}

void ShowMarkCounters(Program& p, int form) {
    const TotalsSlot& t = p.forms.totals();
    // Only data forms have mark counts of their own; any other number, also one above kMaxData,
    // shows the totals beside an unknown count.
    if (form >= 1 && form <= FormTable::kMaxData) {
        const FormSlot& s = p.forms[form];
        p.status.counters[1] = counterText(s.existingMarks, t.existingMarks);
        p.status.counters[2] = counterText(s.newMarks, t.newMarks);
    } else {
        p.status.counters[1] = unknownCounterText(t.existingMarks);
        p.status.counters[2] = unknownCounterText(t.newMarks);
    }
    p.frame().statusChanged();
}

void ResetCounters(Program& p) {
    for (QString& c : p.status.counters)
        c = QStringLiteral("    0/    0");
    p.frame().statusChanged();
}

void ClearStatusHint(Program& p) {
    // The tip is tested as well as the text, because a tip can be visible while the hint is empty.
    if (!p.status.tipVisible && p.status.hint.isEmpty())
        return;
    p.status.tipVisible = false;
    p.status.hint.clear();
    p.frame().statusChanged();
}

void ToggleInsertMode(Program& p) {
    p.status.InsertMode = !p.status.InsertMode;
    p.frame().statusChanged();
}

QString statusHintLabelHint() {
    return QStringLiteral("ここに説明が表示されます。");
}

QString counterHint(int counter) {
    switch (counter) {
    case 0:
        return QStringLiteral("「ｷｬﾚｯﾄの位置/このﾌｫｰﾑの全ﾃﾞｰﾀ数」を表示");
    case 1:
        return QStringLiteral("既在ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示");
    case 2:
        return QStringLiteral("新規ﾏｰｸ数「このﾌｫｰﾑ/全ﾌｫｰﾑ」を表示");
    }
    // An unknown counter gives an empty text, so HoverCounter then blanks the hint line.
    return QString();
}

QString insertIndicatorHint(bool insert) {
    // The wording names the mode a click leads to, not the current one.
    return insert ? QStringLiteral("ここをｸｲｯｸするか「INS」を押すと 上書 に変わります。")
                  : QStringLiteral("ここをｸｲｯｸするか「INS」を押すと 挿入 に変わります。");
}

void ShowStatusHint(Program& p, const QString& hint) {
    if (!p.status.tipVisible && p.status.hint == hint)
        return;
    p.status.tipVisible = false;
    p.status.hint = hint;
    p.frame().statusChanged();
}

void HoverHintLabel(Program& p) {
    ShowStatusHint(p, statusHintLabelHint());
}
void HoverCounter(Program& p, int counter) {
    ShowStatusHint(p, counterHint(counter));
}
void HoverInsertIndicator(Program& p) {
    ShowStatusHint(p, insertIndicatorHint(p.status.InsertMode));
}

} // namespace kestrin
