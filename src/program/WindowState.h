// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

// The state of a window, by the number the settings store keeps for it ("MainWindowState",
// "WindowStateN").
enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

} // namespace kestrin
