// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMdiArea;

namespace kestrin {

// The Window menu's arrangements of the catalogue windows.
void cascadeWindows(QMdiArea* area);
void tileOneAboveAnother(QMdiArea* area);
void tileSideBySide(QMdiArea* area);
void arrangeIcons(QMdiArea* area);
void minimiseAll(QMdiArea* area);

} // namespace kestrin
