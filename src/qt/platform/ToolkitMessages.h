// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

// Routes what the toolkit says to stderr as it would say it, except what only says that
// something the program does without is missing: no sound server is no fault of the user's,
// and sounds are simply not played (said once, and only when verbose). Until
// toolkitStarted() is called, a fatal message (a display that cannot be reached) ends the
// program with status 1 instead of an abort.
void installToolkitMessages(bool verbose);
void toolkitStarted();

} // namespace kestrin
