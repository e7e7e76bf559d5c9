// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/WindowState.h"

namespace kestrin {

class DirDialog;
class LibraryInfoDialog;
class MacroDialog;
class MarkDialog;
class PrintJob;
class NetAddDialog;
class OthersDialog;
class SoundDialog;
class ToolbarDialog;
class SearchDialog;
class SearchRun;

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

    // Shows the library information dialog modally; the logic decides what OK changes.
    virtual void runLibraryInfoDialog(LibraryInfoDialog& /*dialog*/) {}

    // Shows the printing progress form modally over a loaded job and returns once the form
    // has closed. False when there is no window to show it in: the caller runs the job.
    virtual bool runPrintForm(PrintJob& /*job*/) { return false; }
    // Show the mark change, download list and output-folder dialogs modally over their
    // loaded logic. Without a view the dialogs stay as they loaded: nothing is changed and
    // the folder chooser answers as cancelled.
    virtual void runMarkDialog(MarkDialog& /*dialog*/) {}
    virtual void runMacroDialog(MacroDialog& /*dialog*/) {}
    virtual void runDirDialog(DirDialog& /*dialog*/) {}
    // The settings dialogs, shown modally in the same way.
    virtual void runOthersDialog(OthersDialog& /*dialog*/) {}
    virtual void runToolbarDialog(ToolbarDialog& /*dialog*/) {}
    virtual void runSoundDialog(SoundDialog& /*dialog*/) {}
    virtual void runNetAddDialog(NetAddDialog& /*dialog*/) {}

    // The ToolbarLayout changed: hide the toolbar, lay it out again, show it when it is on.
    virtual void toolbarLayoutChanged() {}
    // "SecondStart" changed: the watch for handed-over command lines follows it.
    virtual void handoverWatchChanged() {}
    // Shows the search dialog modally; OK or Cancel leave their outcome in the request the
    // dialog was made for. The default leaves it cancelled.
    virtual void runSearchDialog(SearchDialog& /*dialog*/) {}
    // Shows the search progress window modally over a loaded run and ticks it from a timer
    // until it closes. The default does nothing: the run then goes to its end at once.
    virtual void runSearchProgress(SearchRun& /*run*/) {}
    // Hides the main window while the search runs, and shows it again.
    virtual void setMainWindowVisible(bool /*visible*/) {}
};

} // namespace kestrin
