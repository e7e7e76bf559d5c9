// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

struct Program;

// Where a dialog of the given size (twips) goes: the main window's left and top edges plus
// half its inner area, less half the dialog, and 800 twips lower; never negative. The views
// keep the dialog on the screen from there.
int DialogLeft(const Program& p, int width);
int DialogTop(const Program& p, int height);

// Every dialog scales its design layout by its font size over the design's 9.75 points.
inline double dialogScale(double fontSizePoints) {
    return fontSizePoints / 9.75;
}

} // namespace kestrin
