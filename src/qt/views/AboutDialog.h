// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

class QWidget;

namespace kestrin {

struct Program;

// The version box frmAbout, shown modally.
void showAboutBox(Program& p, QWidget* parent);

// The program's own picture, size x size pixels.
QPixmap aboutPicture(int size);

} // namespace kestrin
