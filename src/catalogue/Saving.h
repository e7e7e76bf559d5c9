// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kestrin {

struct FormSlot;
struct Program;

// The backup name of a file: the extension (a "." within the last four characters of the
// file name) replaced by "bak", otherwise the path followed by ".bak". The folder part never
// counts.
QString backupName(const QString& path);

// Whether saving a slot would write over the file it was cut short from when loaded.
bool savesOverCutFile(const FormSlot& slot);

// Writes CurrentForm's slot to its path (a real file name). Over the file the slot was cut
// short from when loaded, it first asks (warning, Yes/No, No the default); No saves nothing
// and returns false, as a failed save does. With "BackFile" the old file is
// first copied to its backup name. The write is atomic: when it fails, the old file stays as
// it was, the error is shown, and the slot keeps its change marker and its new marks.
// With "SaveChange" a successful save turns every new mark into an existing one.
// Returns true when the file was written.
bool SaveForm(Program& p);

// Saving several slots as SaveForm saves each, with the waits for the disk taken together:
// every slot's new text is written to its temporary file first (stage), then each file is
// synced and renamed over its own in turn, each folder synced once after (commit), and then
// each slot is finished as SaveForm finishes it, its error shown in its turn (save). A kill at
// any instant leaves every file old or new.
class SaveBatch {
public:
    explicit SaveBatch(Program& p);
    ~SaveBatch(); // what was staged and not committed is removed
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Writes the slot's new text to its temporary file, silently. A slot that may need a
    // question (it was cut short from its own file) or that has no file yet, whose folder
    // takes no temporary file, or beside whose file a cut save's copy is kept, is not staged:
    // save() leaves it to SaveForm.
    void stage(int form);
    // Backs up (with "BackFile" as it was at stage()), syncs and renames every staged file,
    // then syncs their folders.
    void commit();
    // SaveForm for CurrentForm, taking the committed write of its slot when it has one.
    bool save();

private:
    struct Staged;
    Program& p_;
    QByteArray buffer_; // the new texts are encoded into the same room, one after another
    std::vector<Staged> staged_;
};

// "上書き保存(&S)": asks for a name first when the slot has none.
void SaveCommand(Program& p);
// "名前を付けて保存(&A)...": asks for a name; the slot then belongs to the new file.
void SaveAsCommand(Program& p);
// "すべて保存(&V)": every changed slot from -25 to 50; a cancelled name dialog ends it.
void SaveAllCommand(Program& p);

// "閉じる(&C)" and "すべて閉じる(&L)".
void CloseCommand(Program& p);
void CloseAllCommand(Program& p);

// The question RecoverUnfinishedSave asks about a file whose save in place left copy: about a
// file as the cut write left it (cutShort; Yes the default), or about one changed since (No
// the default).
QString unfinishedSaveQuestion(const QString& path, const QString& copy, bool cutShort);
// Whether the file's content (current) is as a save in place of the copy's text (saved) leaves
// it when it is cut short, by the size recorded with the copy; false without a record.
bool cutShortSave(const QString& path, const QByteArray& current, const QByteArray& saved);

// Before a file is opened: removes the hidden temporary files that a save of it killed
// half-way left, and when a save in place of it was cut short (its whole copy of the new text
// is still in the program folder), says so, naming both, and asks (Yes the default): Yes puts
// the copy's text into the file and removes the copy, No leaves both as they are. A copy that
// equals the file is removed without a word. False when the file should not be opened (the
// text could not be put back; the error is shown).
bool RecoverUnfinishedSave(Program& p, const QString& path);

// Runs when CurrentForm's window is about to close: asks about unsaved changes (Yes saves,
// No throws them away, Cancel keeps the window), then frees the slot. Returns false when the
// close is cancelled - by the user or because the save failed - and then sets the stop flag.
// On true the slot is free and the caller destroys the window. While the program closes down
// with "EndFileOpen" set, a data slot records itself in "EndFiles" for the next start.
bool CloseForm(Program& p);

// Closes the window of a slot: CurrentForm = form, CloseForm, and on success the window is
// destroyed. Returns CloseForm's answer.
bool CloseWindow(Program& p, int form);

} // namespace kestrin
