// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

namespace kestrin {

struct Program;

// One thing dropped onto the program's windows: a local path (a file or a folder), or the
// address of something that is not on this machine.
struct DroppedItem {
    QString path; // absolute, for a local item; else the address as the user would read it
    bool local = true;
};

// Whether a drop may open files now: start-up is over and no modal window, message box or
// long operation (the search or printing run) is open.
bool DropsAccepted(Program& p);

// Opens dropped files as the open command opens a multiple selection: one request per folder
// (in the order the folders first appear), each with the open path's limits, questions,
// messages and recent-file entry. With every data window in use, nothing more is tried after
// the limit's message. Folders and items not on this machine are not opened; one message at
// the end names them.
void OpenDroppedFiles(Program& p, const std::vector<DroppedItem>& items);

} // namespace kestrin
