// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/DataFile.h" // libraryEntryNumber
#include "import/ImportContext.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace kestrin {

struct Program;

// Where a reader that uses the listing merge stands in its target form's entries.
struct MergeCursor {
    int position = 1;
    bool aligned = false;
    void reset() {
        position = 1;
        aligned = false;
    }
};

// What a reader proposes for a library that has no data file yet.
struct NewLibrary {
    QString msg1;
    QString msg2;
    QString fileName; // the suggested file name, already a plain file name
};
// Builds the proposal for the key the new file will have (for PC-VAN the user may change it).
using DescribeLibrary = std::function<NewLibrary(const QString& key)>;

// Whether a form's Command names the library key, by the rule of the net.
bool libraryKeyMatches(int net, const QString& command, const QString& key);

// The first data form 1..50 of the net whose Command matches the key; 0 when none.
int FindLibraryForm(const Program& p, int net, const QString& key);

// The target form for an entry line of the library key, or 0 when the line is to be ignored
// (the reader then forgets its library). May ask the user and create a "**" slot. For PC-VAN
// the question is an input box whose answer replaces key (and *answered is set). cursor (may
// be null) is reset whenever the target is found by lookup or created.
int ChooseTarget(Program& p, ImportContext& ctx, int net, QString& key, MergeCursor* cursor,
                 const DescribeLibrary& describe, bool* answered = nullptr);

// Puts the import's change marker "*" in front of a slot's caption unless it has one.
void MarkFormChanged(Program& p, int form);

// The listing merge of NIFTY-Serve and PC-VAN: one listed line, in listing order.
void MergeListingLine(Program& p, ImportContext& ctx, int form, const QString& line,
                      MergeCursor& cursor);

// The single-line merge of ゆいNET (update by count, removal by flag) and 東京BBS (insert and
// remove only).
void MergeSingleLine(Program& p, ImportContext& ctx, int form, const QString& line);

} // namespace kestrin
