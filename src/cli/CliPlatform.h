// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IniSettingsStore.h"
#include "platform/Platform.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace kestrin {
struct Program;
}

namespace kestrin::cli {

class Utf8Writer;

// The platform of the batch front end: nothing is shown on a screen and nobody is asked.
// Every message box text is printed on a stream as UTF-8, one line per line of the text (a
// line feed inside a text starts a new output line; CR LF and CR count as one line feed).
// Questions, input boxes and file dialogs are answered by hooks the command sets; without a
// hook a Yes/No question is answered No, a Yes/No/Cancel or OK/Cancel question Cancel, an
// input box and every file dialog are cancelled. Settings are read from the user's store as
// the desktop program reads them; what the core writes stays in memory unless a command
// saves it (saveSettings). Sounds, help, the clipboard and the hourglass do nothing; timers
// never fire.
class CliPlatform : public Platform {
public:
    explicit CliPlatform(std::FILE* out = stdout) : out_(out) {}

    std::function<Answer(const MessageBox&)> onQuestion;
    // Told of every message box that asks nothing (an OK button alone), after it is printed.
    std::function<void(const MessageBox&)> onNotice;
    std::function<std::optional<QString>(const QString& prompt, const QString& defaultText)>
        onInput;
    std::function<FileDialogResult(const FileDialogRequest&)> onSave;
    std::function<FileDialogResult(const FileDialogRequest&)> onOpen;

    IniSettingsStore store{QString(), IniSettingsStore::Writes::KeepInMemory};

    // Once set, nothing more is printed and nobody is asked: every message box, input box and
    // file dialog gets the answer it gets without a hook, so that the core runs out what it
    // was doing as after a cancel.
    bool silent = false;
    // The answer a box gets when nobody answers it: OK alone is OK, Yes/No is No, a box with
    // a Cancel button is cancelled.
    static Answer unanswered(Buttons buttons);

    // Fills p from the settings store as the desktop program's start-up does: the built-in
    // defaults, then every stored preference (user-defined nets among them). Sounds stay off.
    // A store that cannot be read is said once on standard error; the defaults stand then.
    void loadSettings(Program& p);
    // Writes what was written to the store so far to the user's settings files, for a
    // command that stands for a settings dialog's OK. Empty on success, else the error text.
    Result<> saveSettings();

    void setOutput(std::FILE* out) { out_ = out; }
    // Prints a text as message boxes are printed, through the buffered standard output when
    // the stream is stdout.
    void print(const QString& text) { print(QStringView(), text); }
    // Prints head and text as one such line.
    void print(QStringView head, QStringView text);
    // Prints head and a text from a catalogue as one line, the text as Utf8Writer::writeShown
    // writes it.
    void printShown(QStringView head, QStringView text);

    Answer messageBox(const MessageBox& box) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    FileDialogResult openFileDialog(const FileDialogRequest& request) override;
    FileDialogResult saveFileDialog(const FileDialogRequest& request) override;
    SettingsStore& settings() override { return store; }
    void setClipboardText(const QString&) override {}
    bool playSound(const QString&) override { return false; }
    void playSoundSync(const QString&) override {}
    Result<> showHelp(HelpCommand, int, const QString&) override { return {}; }
    void beginWait() override {}
    void endWait() override {}
    InstanceLock acquireSingleInstance() override { return {}; }
    int screenWidthTwips() override { return 1920 * 15; }
    int screenHeightTwips() override { return 1080 * 15; }
    std::unique_ptr<Timer> createTimer(int intervalMs, bool singleShot,
                                       std::function<void()> callback) override;
    bool modalOpen() override { return false; }

private:
    // Writes through the buffered standard output, or to another stream after flushing it.
    void printWith(const std::function<void(Utf8Writer&)>& put);
    std::FILE* out_;
};

// UTF-8 for output; placeholders of undecodable bytes become U+FFFD.
QByteArray toOutputUtf8(const QString& text);

} // namespace kestrin::cli
