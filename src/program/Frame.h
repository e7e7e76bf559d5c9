// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/WindowState.h"

namespace kestrin {

class DialogLogic;

// What the core asks of the main window and its child windows. The GUI implements it; the
// batch front end and most tests use this do-nothing base.
class Frame {
public:
    virtual ~Frame() = default;

    // Creates and shows the catalogue window of a slot. False when the window could not be
    // created for lack of memory.
    virtual bool createCatalogueWindow(int /*form*/) { return true; }
    // Destroys the window of a slot that has just been freed.
    virtual void destroyCatalogueWindow(int /*form*/) {}
    // The slot's rows, caret, caption, header lines or scroll range changed: repaint.
    virtual void catalogueChanged(int /*form*/) {}
    // One request that opens files begins and ends (requests inside another count with it):
    // the windows it creates may be shown in their final state once it ends.
    virtual void beginOpening() {}
    virtual void endOpening() {}
    // A window's state by the number of its WindowState, as the settings store keeps it.
    virtual int windowState(int /*form*/) { return int(WindowState::Normal); }
    virtual void setWindowState(int /*form*/, int /*state*/) {}

    // The status bar's hint, tip, counters or insert indicator changed.
    virtual void statusChanged() {}
    // The gauge changed: repaint it at once (long operations do not return to the event loop).
    virtual void gaugeChanged() {}
    // Repaints the main window's bars and every open window at once, before a long operation
    // that does not return to the event loop.
    virtual void repaintWindows() {}
    // The enabled state of menus and buttons changed.
    virtual void menuStateChanged() {}
    // The recent-file list changed.
    virtual void recentFilesChanged() {}

    // Shows a dialog or modal form modally over its loaded logic and returns once it has
    // ended. The GUI shows each kind of dialog through its view; false when nobody showed it
    // (the batch front end for most dialogs, the tests that play no user): the dialog stays
    // as it loaded, so nothing is changed, a folder chooser answers as cancelled, and a
    // printing job or a search run is left for the caller to run to its end.
    virtual bool runDialog(DialogLogic& /*dialog*/) { return false; }

    // The ToolbarLayout changed: hide the toolbar, lay it out again, show it when it is on.
    virtual void toolbarLayoutChanged() {}
    // "SecondStart" changed: the watch for handed-over command lines follows it.
    virtual void handoverWatchChanged() {}
    // Hides the main window while the search runs, and shows it again.
    virtual void setMainWindowVisible(bool /*visible*/) {}
};

} // namespace kestrin
