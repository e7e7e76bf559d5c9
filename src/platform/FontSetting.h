// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace kestrin {

// A font as the program keeps it: the display font of the catalogue windows and the printing
// font. color -1 means the system colour for window text; otherwise a colour number
// &H00BBGGRR& (red in the low byte).
struct FontSetting {
    // Sizes the font dialog offers; a stored size outside them is not taken.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    QString name;
    int size = 9;
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    int64_t color = -1;

    bool operator==(const FontSetting&) const = default;
};

} // namespace kestrin
