// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/LibraryInfoDialog.h"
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
    // The dialogs the batch front end answers itself; every other one stays as it loaded.
    bool runDialog(DialogLogic& dialog) override {
        if (auto* info = dynamic_cast<LibraryInfoDialog*>(&dialog)) {
            libraryInfoWanted = true;
            if (onLibraryInfoDialog)
                onLibraryInfoDialog(*info);
            return true;
        }
        if (auto* run = dynamic_cast<SearchRun*>(&dialog)) {
            runSearch(*run);
            return true;
        }
        if (auto* folder = dynamic_cast<DirDialog*>(&dialog)) {
            chooseFolder(*folder);
            return true;
        }
        return false;
    }

    // Told of each file left unopened for want of a net.
    std::function<void(LibraryInfoDialog&)> onLibraryInfoDialog;
    bool libraryInfoWanted = false;
    // Set by the session when the script stops in the middle of a line.
    bool scriptStopped = false;
    QString outputFolder;

private:
    // The search run goes to its end, unless the script has stopped meanwhile: its window is
    // then closed as its close box closes it, without a question.
    void runSearch(SearchRun& run) {
        while (!run.ended()) {
            if (scriptStopped) {
                run.onCloseBox();
                break;
            }
            run.tick();
        }
    }

    // The output-folder chooser answers with outputFolder; left empty, it is cancelled.
    void chooseFolder(DirDialog& dialog) {
        if (outputFolder.isEmpty()) {
            dialog.onCancel();
            return;
        }
        dialog.onDirChanged(outputFolder);
        dialog.onOk();
    }
};

} // namespace kestrin::cli
