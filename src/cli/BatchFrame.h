#pragma once

#include "program/Frame.h"

namespace kestrin::cli {

// The frame of the batch front end: no window is drawn. A data file that names no net
// would need the library information dialog, which nobody can answer here: the dialog is
// left as cancelled and the file is not opened.
class BatchFrame : public Frame {
public:
    void runLibraryInfoDialog(LibraryInfoDialog&) override { libraryInfoWanted = true; }

    bool libraryInfoWanted = false;
};

} // namespace kestrin::cli
