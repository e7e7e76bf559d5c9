// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontSetting.h"

#include <QColor>
#include <QFont>

#include <cstdint>

namespace kestrin {

// Lets the Windows face names the settings carry find the IPA fonts that stand in for them
// ("ＭＳ ゴシック" and "System" IPAGothic, "ＭＳ 明朝" IPAMincho). Safe to call more than once.
void installFontSubstitutions();

// The toolkit's font for a stored font setting (size in points). A face this machine does not
// have resolves to its substitute, else to IPAGothic; the setting keeps its name.
QFont fontOf(const FontSetting& setting);

// A colour number &H00BBGGRR& (red in the low byte) as the toolkit's colour; a negative number
// (the system colour) gives the fallback.
QColor colourOf(int64_t number, const QColor& fallback);
// The colour number of a toolkit colour.
int64_t colourNumber(const QColor& colour);

} // namespace kestrin
