// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marks/DirDialog.h"
#include "program/Frame.h"
#include "search/SearchRun.h"

#include <QString>

#include <functional>

namespace kestrin::cli {

// The frame of the batch front end: no window is drawn. A data file that names no net
// would need the library information dialog, which nobody can answer here: the dialog is
// left as cancelled and the file is not opened.
class BatchFrame : public Frame {
public:
    void runLibraryInfoDialog(LibraryInfoDialog& dialog) override {
        libraryInfoWanted = true;
        if (onLibraryInfoDialog)
            onLibraryInfoDialog(dialog);
    }
    // The search dialog is filled in and confirmed by the command that opened it; the search
    // run, left alone, goes to its end at once.
    void runSearchDialog(SearchDialog& dialog) override {
        if (onSearchDialog)
            onSearchDialog(dialog);
    }

    // The search run goes to its end, unless the script has stopped meanwhile: its window is
    // then closed as its close box closes it, without a question.
    void runSearchProgress(SearchRun& run) override {
        while (!run.closed()) {
            if (scriptStopped) {
                run.onCloseBox();
                break;
            }
            run.tick();
        }
    }

    // The output-folder chooser answers with outputFolder; left empty, it is cancelled.
    void runDirDialog(DirDialog& dialog) override {
        if (outputFolder.isEmpty()) {
            dialog.onCancel();
            return;
        }
        dialog.onDirChanged(outputFolder);
        dialog.onOk();
    }

    std::function<void(SearchDialog&)> onSearchDialog;
    // Told of each file left unopened for want of a net.
    std::function<void(LibraryInfoDialog&)> onLibraryInfoDialog;
    bool libraryInfoWanted = false;
    // Set by the session when the script stops in the middle of a line.
    bool scriptStopped = false;
    QString outputFolder;
};

} // namespace kestrin::cli
