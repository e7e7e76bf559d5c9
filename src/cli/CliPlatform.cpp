// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliPlatform.h"

#include "cli/Utf8Writer.h"

#include "app/Startup.h"
#include "platform/Files.h"
#include "prefs/SettingsIO.h"
#include "program/Program.h"
#include "text/Cp932.h"

namespace kestrin::cli {

// Stands in for the desktop's message boxes, dialogs and timers, so that the core runs with nobody
// at the screen. Texts go out through printWith; a question then goes to its hook, or gets its
// fixed answer when there is no hook. The hooks and the silent flag are looked at on each call, so
// a command may change them between two boxes. The store keeps the core's writes in memory until
// saveSettings lets them through to the files.
QByteArray toOutputUtf8(const QString& text) {
    QString shown = text;
    for (QChar& c : shown)
        if (cp932::isPlaceholder(c.unicode()))
            c = QChar(0xFFFD);
    return shown.toUtf8();
}

void CliPlatform::loadSettings(Program& p) {
    // A program starts: what saves killed before it left half-made is cleared away.
    files::removeStaleUnfinishedSaveFiles();
    // The defaults must come first: in the other order they would overwrite the preferences just
    // read.
    InitTables(p);
    LoadSettings(p);
    // Set after LoadSettings, so that a stored preference cannot turn the sound on again.
    p.settings.soundOn = false;
    const QString notice = store.takeLoadNotice();
    if (!notice.isEmpty()) {
        const QByteArray bytes = toOutputUtf8(QStringLiteral("kestrin-cli: ") + notice) + '\n';
        writeError(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
}

Result<> CliPlatform::saveSettings() {
    // The store persists only for the length of this sync. It is set back before the error is
    // looked at, so the failure return cannot leave later writes of the core going to the user's
    // files.
    store.setWrites(IniSettingsStore::Writes::Persist);
    store.sync();
    store.setWrites(IniSettingsStore::Writes::KeepInMemory);
    if (const QString error = store.syncError(); !error.isEmpty())
        return Result<>::failure(error);
    return {};
}

void CliPlatform::print(QStringView head, QStringView text) {
    if (silent)
        return;
    printWith([&](Utf8Writer& w) {
        w.writeLines(head);
        w.writeLines(text);
        w.endLine();
    });
}

void CliPlatform::printShown(QStringView head, QStringView text) {
    if (silent)
        return;
    printWith([&](Utf8Writer& w) {
        w.write(head);
        w.writeShown(text);
        w.endLine();
    });
}

void CliPlatform::printWith(const std::function<void(Utf8Writer&)>& put) {
    if (out_ == stdout) {
        put(standardOutput());
        return;
    }
    // Another stream (standard error): what standard output holds goes first.
    standardOutput().flush();
    Utf8Writer w(out_);
    put(w);
}

Answer CliPlatform::unanswered(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::OkCancel:
        return Answer::Cancel;
    }
    // Reached only by a value the switch has no case for; it counts as a cancel.
    return Answer::Cancel;
}

Answer CliPlatform::messageBox(const MessageBox& box) {
    if (silent)
        return unanswered(box.buttons);
    // Printed before any hook is asked, so the question stands in the output ahead of whatever its
    // answer causes, even when the answer is the fixed one.
    print(box.text);
    if (box.buttons == Buttons::Ok) {
        if (onNotice)
            onNotice(box);
        return Answer::Ok;
    }
    return onQuestion ? onQuestion(box) : unanswered(box.buttons);
}

std::optional<QString> CliPlatform::inputBox(const QString& prompt, const QString&,
                                             const QString& defaultText) {
    if (silent)
        return std::nullopt;
    print(prompt);
    // nullopt is a cancelled box, which differs from an empty text entered. The title is not
    // printed.
    return onInput ? onInput(prompt, defaultText) : std::nullopt;
}

FileDialogResult CliPlatform::openFileDialog(const FileDialogRequest& request) {
    return onOpen && !silent ? onOpen(request) : FileDialogResult{};
}

FileDialogResult CliPlatform::saveFileDialog(const FileDialogRequest& request) {
    return onSave && !silent ? onSave(request) : FileDialogResult{};
}

namespace {

// Keeps only the running flag, so that code asking isActive() after start() gets the answer it
// expects although no time is ever measured.
class IdleTimer : public Timer {
public:
    void start() override { active_ = true; }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

private:
    bool active_ = false;
};

} // namespace

std::unique_ptr<Timer> CliPlatform::createTimer(int, bool, std::function<void()>) {
    // The callback is dropped here, not stored, so nothing it captures is kept alive by the timer.
    return std::make_unique<IdleTimer>();
}

} // namespace kestrin::cli
