// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"
#include "program/FormTable.h"
#include "program/Frame.h"
#include "program/MenuState.h"
#include "program/NetTable.h"
#include "program/Settings.h"
#include "program/StatusBarState.h"

#include <QString>

namespace kestrin {

namespace files {
class StaleTemporarySweep;
}

// The program-wide state: one object, passed to every procedure. A test builds a fresh one
// with a fake platform.
struct Program {
    explicit Program(Platform& platform, Frame* frame = nullptr);

    Platform& platform;
    Frame& frame() { return frame_ ? *frame_ : nullFrame_; }
    void setFrame(Frame* f) { frame_ = f; }

    FormTable forms;
    NetTable nets;
    Settings settings;
    StatusBar status;
    MenuState menu;

    int CurrentForm = 0;
    bool stopFlag = false;    // a limit, lack of memory or a cancelled question
    bool closingFlag = false; // reopening at start-up or shutting down
    bool NetSetDone = false;
    int loadCount = 0; // loads performed by the running OpenFiles
    // What a save does when the whole copy that a save in place of the file left when it was
    // cut short is still kept (the user kept the cut file): the desktop program moves the copy
    // to a numbered name and says so at the next opening of the file; kestrin-cli, whose user
    // never sees the file, refuses the save and names the copy.
    bool refuseSavesWithRecoveryCopy = false;
    // The folders the running request that opens files has looked through for stale
    // temporary files (OpeningRequest); none outside one.
    files::StaleTemporarySweep* temporarySweep = nullptr;
    // Writes asked for in this run that ended in an error: a saved file, a download list, a
    // converted file, a printout, the settings. kestrin-cli ends with exit status 1 when
    // there was one.
    int failedWrites = 0;

    QString programFolder; // where the program writes its files; ends in "/"
    // The main window as the view last reported it, in twips (dialogs place themselves by it).
    struct MainWindowGeometry {
        int left = 0, top = 0, width = 9600, height = 6000;
        // The inner area, where the catalogue windows live between the toolbar and the
        // status bar.
        int innerWidth = 9600, innerHeight = 6000;
    } mainWindow;
    QString commandLine; // the file named at start, made absolute
    // Where the output-folder chooser was last left, also after a cancel; empty: the folder
    // the program was started in.
    QString browseFolder;

    // Shows a pending error once in a message box without icon, and clears it.
    void showPendingError(QString& pending);
    // Shows why a write asked for failed, as a pending error is shown, and counts it in
    // failedWrites.
    void showWriteFailure(const QString& text);

    // Runs f with CurrentForm set to form and restores CurrentForm afterwards.
    template <typename F> void withForm(int form, F&& f) {
        int saved = CurrentForm;
        CurrentForm = form;
        f();
        CurrentForm = saved;
    }

private:
    Frame* frame_ = nullptr;
    Frame nullFrame_;
};

} // namespace kestrin
