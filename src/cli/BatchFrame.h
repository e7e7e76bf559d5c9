#pragma once

#include "marks/DirDialog.h"
#include "program/Frame.h"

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
    QString outputFolder;
};

} // namespace kestrin::cli
