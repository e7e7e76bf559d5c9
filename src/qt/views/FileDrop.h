// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDropEvent;
class QDragMoveEvent;
class QWidget;

namespace kestrin {

struct Program;

// Files dropped onto the main window or a catalogue window. The windows' drag and drop
// handlers call these two.
//
// A drag of file addresses is welcome while the program may open files (DropsAccepted);
// otherwise it is refused and the pointer says so.
void takeFileDrag(Program& p, QDragMoveEvent* e);
// Accepts the drop and opens its files right after it, once the drag has ended, so that
// the file manager the files came from is not kept waiting by the questions and messages
// of the opening. When a modal window has opened by then, the files wait until it closes.
void takeFileDrop(Program& p, QDropEvent* e, QWidget* receiver);

} // namespace kestrin
