// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

// Makes sure that descriptors 0, 1 and 2 are open before the program opens anything else. A
// program started with one of them closed would otherwise hand that number to the first file
// or descriptor it opens (the toolkit's event descriptor, a catalogue being saved), which
// would then be read as standard input or written by whatever goes to standard output or
// error. A closed one is opened on /dev/null the other way round (standard input for writing,
// the other two for reading), so that its number stays taken and using it still fails with
// "Bad file descriptor", as it did while it was closed. Call it first thing in main().
void guardStandardStreams();

// Whether descriptor fd (0, 1 or 2) was closed when guardStandardStreams() ran.
bool standardStreamWasClosed(int fd);

} // namespace kestrin
