// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace kestrin {

// The program's icon, from the pictures of the install data folder: the main window, every
// catalogue window and the search progress window carry it.
QIcon programIcon();

} // namespace kestrin
