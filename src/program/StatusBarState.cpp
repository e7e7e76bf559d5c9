// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/StatusBarState.h"

#include "text/Text.h"

namespace kestrin {

// Builds fixed-layout counter texts by padding each number to five characters: 3 and 120 give "
// 3/  120".
QString counterText(long long a, long long b) {
    return rightAligned(QString::number(a), 5) + u'/' + rightAligned(QString::number(b), 5);
}

QString unknownCounterText(long long total) {
    return QStringLiteral("    ?/") + rightAligned(QString::number(total), 5);
}

} // namespace kestrin
