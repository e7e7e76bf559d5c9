// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kestrin {

namespace files {
class StaleTemporarySweep;
}

struct FileDialogRequest;
struct Program;

// One request that opens files (a command, a drop, a pattern, a command line of many files):
// while it lives, each folder the files are opened from is looked through for the temporary
// files killed saves left once, at its first file, not once per file; and the frame is told
// of its beginning and end, so that the windows it opens are shown in their final state once.
// One made while another lives leaves the request to that one.
class OpeningRequest {
public:
    explicit OpeningRequest(Program& p);
    ~OpeningRequest();
    OpeningRequest(const OpeningRequest&) = delete;
    OpeningRequest& operator=(const OpeningRequest&) = delete;

private:
    Program& p_;
    std::unique_ptr<files::StaleTemporarySweep> sweep_;
};

// The filter list of the shared open and save dialog ("description|pattern" pairs).
QString dataFileFilter();

// What an open dialog chose: the text it gave (one path, a typed pattern, or several files as
// a FileSelection text), the folder of the first file and every file's full path in the
// order chosen.
struct ChosenFiles {
    QString text;
    QString folder;
    QStringList paths;
};
// Shows the open dialog of the request; a dialog that failed says why. nullopt when cancelled,
// failed or nothing was chosen. The caller remembers the folder where it keeps it.
std::optional<ChosenFiles> ChooseFiles(Program& p, const FileDialogRequest& request);
// The filter the open and save dialogs start with: "すべてのﾌｧｲﾙ (*.*)".
inline constexpr int kAllFilesFilter = 6;

// "開く(&O)...": the open dialog (several files may be chosen) and OpenFiles on its answer.
void OpenCommand(Program& p);

// Where the one path of an open request comes from. A typed path (the open dialog's name box,
// a recent file, the command line) is a pattern when files::typedPattern says so; a picked
// one (dropped on a window, or handed over by a second start) always names one file, whatever
// it holds.
enum class OpenedPath { Typed, Picked };

// Opens what a request names: one path; a typed path that is a pattern (files::typedPattern),
// matched case-insensitively in its folder; or several files as a FileSelection text (names
// in one folder, or full paths from several), each the file it names.
// Stops at the first limit; puts the request at the front of the recent files when something
// was loaded (not while reopening at start-up or closing down, nor with "OpenFileMemory").
void OpenFiles(Program& p, const QString& request, OpenedPath kind = OpenedPath::Typed);

// Checks one file (extension, already open), reads it into a free slot, asks for the library
// information when the file names no net, links a search result to the open data files, and
// opens its catalogue window. Sets the stop flag when a window limit is hit or the window
// could not be created; raises p.loadCount for each load performed.
void LoadDataFile(Program& p, const QString& path);

// Gives every entry of a result slot the link to the first data-file entry (slots 1..50 in
// order, entries in order) whose text equals the result entry's text from its 17th character
// on; 0 when there is none.
void LinkResultEntries(Program& p, int resultForm);

} // namespace kestrin
