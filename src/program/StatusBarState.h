// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrin {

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
    bool InsertMode = true; // "挿入"; false: "上書"

    QString insertModeText() const {
        return InsertMode ? QStringLiteral("挿入") : QStringLiteral("上書");
    }
};

// "a/b" with a and b right-aligned in five characters each.
QString counterText(long long a, long long b);
QString unknownCounterText(long long total); // "    ?/" and the total

} // namespace kestrin
