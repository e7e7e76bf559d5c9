// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontSetting.h"
#include "platform/PrintSurface.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrin {

class SettingsStore;

// Our own answer to a message box, whatever toolkit asked it.
enum class Answer { Ok, Cancel, Yes, No };

enum class Icon { None, Critical, Question, Exclamation, Information };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// One message box: the text, its icon, its buttons and which of them (1, 2 or 3, in the
// order of Buttons) is the default.
struct MessageBox {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;
    QString title; // empty: the program's name
};

// An open or save dialog. Filters are "description|pattern" pairs joined by "|", the way
// the program writes them; filterIndex counts from 1.
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString fileName;
    QString initialDir;
    QString defaultExtension;
    bool multiSelect = false;    // open only
    bool mustExist = true;       // open: file and path must exist; save: folder must exist
    bool overwritePrompt = true; // save only
    bool acceptPattern = false;  // open only: a typed name with "*" or "?" comes back as typed
    int helpContext = 0;         // the help button's context; 0: no help button
};

// What a file dialog returned. The text is one full path; for an open dialog with multiple
// selection and more than one file chosen it is a FileSelection text (platform/FileSelection.h):
// the folder and the names separated by NUL characters, and when the files lie in different
// folders the folder of the first followed by every file's full path. Whoever takes the text
// (OpenFiles, the log import, the conversions) reads it with FileSelection::split.
struct FileDialogResult {
    enum class Outcome { Chosen, Cancelled, Error };
    Outcome outcome = Outcome::Cancelled;
    QString text; // the choice, or the error text
    bool chosen() const { return outcome == Outcome::Chosen; }
    bool cancelled() const { return outcome == Outcome::Cancelled; }
};

// What a print, printer-setup or font dialog came back with. A cancel is its own outcome.
enum class DialogOutcome { Chosen, Cancelled, Error };

struct DialogResult {
    DialogOutcome outcome = DialogOutcome::Cancelled;
    QString error; // the failure's text
};

// The print dialog: copies 1, collate ticked, no page range, no selection; printing to a
// file (PDF) offered beside the printers.
struct PrintDialogRequest {
    int helpContext = 1;
    QString documentName; // the job's name; a file output is proposed after it
};

struct PrintDialogResult {
    DialogOutcome outcome = DialogOutcome::Cancelled;
    int copies = 1;
    QString error;
};

// The font dialog, pre-filled with a font and its colour.
struct FontDialogRequest {
    FontSetting font;
    int helpContext = 0;
    bool printerFonts = false; // the fonts a printer offers, else the screen's
};

struct FontDialogResult {
    DialogOutcome outcome = DialogOutcome::Cancelled;
    FontSetting font; // the choice: name, whole size, the four styles, colour
    QString error;
};

// What the single-instance lock said.
struct InstanceLock {
    enum class State {
        Acquired,    // no living copy holds it; this one now does
        HeldByOther, // a copy of the program that is running holds it
        Unusable,    // the lock file cannot be used (a folder in its place, no permission)
    };
    State state = State::Acquired;
    QString error; // Unusable: why, naming the lock file
};

enum class HelpCommand { Contents, Keyword, HelpOnHelp, Context };

// A repeating timer owned by whoever created it; stopping or destroying it cancels it.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Everything the program asks of the desktop. The core sees only this; the GUI supplies Qt
// implementations, the batch front end a quiet one, tests a scripted fake.
class Platform {
public:
    virtual ~Platform() = default;

    virtual Answer messageBox(const MessageBox& box) = 0;
    // The input box: nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    virtual FileDialogResult openFileDialog(const FileDialogRequest& request) = 0;
    virtual FileDialogResult saveFileDialog(const FileDialogRequest& request) = 0;

    virtual SettingsStore& settings() = 0;

    virtual void setClipboardText(const QString& text) = 0;

    // Plays a wave file asynchronously; a new request replaces a sound still playing.
    // A missing file or no sound device plays nothing and reports nothing. True when the
    // sound starts.
    virtual bool playSound(const QString& path) = 0;
    // The one synchronous play (the sound dialog's preview), bounded in time.
    virtual void playSoundSync(const QString& path) = 0;

    // Opens the help window; a failure says why.
    virtual Result<> showHelp(HelpCommand command, int context = 0,
                              const QString& keyword = QString()) = 0;

    // The hourglass pointer; calls nest and each begin is matched by an end.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;

    // Takes the single-instance lock unless a running copy of the program holds it.
    virtual InstanceLock acquireSingleInstance() = 0;
    // Lets the lock go, so that a later start runs as a copy of its own instead of handing
    // its file to this one; acquiring takes it again.
    virtual void releaseSingleInstance() {}

    // The screen size in twips.
    virtual int screenWidthTwips() = 0;
    virtual int screenHeightTwips() = 0;

    // A timer calling back on the user-interface thread.
    virtual std::unique_ptr<Timer> createTimer(int intervalMs, bool singleShot,
                                               std::function<void()> callback) = 0;

    // True while a modal window or message box of the program is open.
    virtual bool modalOpen() = 0;

    // The print dialog over the program's own printer (never the system's default printer:
    // the choice stays in the program). Without a printing system it is cancelled.
    virtual PrintDialogResult printDialog(const PrintDialogRequest& /*request*/) { return {}; }
    // The page-setup dialog of the program's printer.
    virtual DialogResult printerSetupDialog(int /*helpContext*/) { return {}; }
    // A surface on the program's printer as the print dialog left it, or the error that says
    // why it cannot be opened.
    virtual Result<std::unique_ptr<PrintSurface>> openPrinter() {
        return Result<std::unique_ptr<PrintSurface>>::failure(
            QStringLiteral("プリンタが見つかりません。"));
    }
    virtual FontDialogResult fontDialog(const FontDialogRequest& /*request*/) { return {}; }
};

// Shows the hourglass for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(Platform& p) : platform_(p) { platform_.beginWait(); }
    ~WaitCursor() { platform_.endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Platform& platform_;
};

} // namespace kestrin
