// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"
#include "program/Frame.h"
#include "support/FakePrintSurface.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

// Failed comparisons of texts show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kestrin {
class DirDialog;
class LibraryInfoDialog;
class MacroDialog;
class MarkDialog;
class PrintJob;
class SearchDialog;
class SearchRun;
} // namespace kestrin

namespace kestrin::test {

// A scripted platform: records every call and answers from queues. A question (a message box
// with more than an OK button), a file dialog or an input box that the test did not queue an
// answer for fails the test loudly.
class FakePlatform : public Platform {
public:
    struct Shown {
        MessageBox box;
        Answer answer;
    };

    // Queues the answer to the next question; a non-empty expected text must be contained in
    // the question's text.
    void answer(Answer a, QString expectedText = QString()) {
        answers.push_back({a, std::move(expectedText)});
    }
    void chooseFile(QString text) {
        fileAnswers.push_back({FileDialogResult::Outcome::Chosen, std::move(text)});
    }
    void cancelFileDialog() { fileAnswers.push_back({FileDialogResult::Outcome::Cancelled, {}}); }
    void failFileDialog(QString error) {
        fileAnswers.push_back({FileDialogResult::Outcome::Error, std::move(error)});
    }
    void typeInput(std::optional<QString> text) { inputAnswers.push_back(std::move(text)); }

    Answer messageBox(const MessageBox& box) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    FileDialogResult openFileDialog(const FileDialogRequest& request) override;
    FileDialogResult saveFileDialog(const FileDialogRequest& request) override;
    SettingsStore& settings() override { return store; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    // The sound starts unless the test says there is no sound device.
    bool playSound(const QString& path) override {
        sounds << path;
        return soundDevice;
    }
    void playSoundSync(const QString& path) override { sounds << path; }
    Result<> showHelp(HelpCommand command, int context, const QString& keyword) override {
        helpCalls.push_back({command, context, keyword});
        return {};
    }
    void beginWait() override {
        ++waitDepth;
        ++waitCalls;
    }
    void endWait() override { --waitDepth; }
    InstanceLock acquireSingleInstance() override {
        if (!lockError.isEmpty())
            return {InstanceLock::State::Unusable, lockError};
        if (otherCopyRunning)
            return {InstanceLock::State::HeldByOther, {}};
        lockHeld = true;
        return {};
    }
    void releaseSingleInstance() override { lockHeld = false; }
    int screenWidthTwips() override { return 1920 * 15; }
    int screenHeightTwips() override { return 1080 * 15; }
    std::unique_ptr<Timer> createTimer(int intervalMs, bool singleShot,
                                       std::function<void()> callback) override;
    bool modalOpen() override { return modal; }

    // The print, setup and font dialogs answer from their queues; one that comes without a
    // queued answer fails the test and is cancelled. openPrinter() hands out a surface that
    // forwards to `printer`, unless printerError is set.
    PrintDialogResult printDialog(const PrintDialogRequest& request) override;
    DialogResult printerSetupDialog(int helpContext) override;
    Result<std::unique_ptr<PrintSurface>> openPrinter() override;
    FontDialogResult fontDialog(const FontDialogRequest& request) override;

    void choosePrint(int copies) { printAnswers.push_back({DialogOutcome::Chosen, copies, {}}); }
    void cancelPrint() { printAnswers.push_back({DialogOutcome::Cancelled, 1, {}}); }
    void chooseFont(const FontSetting& f) { fontAnswers.push_back({DialogOutcome::Chosen, f, {}}); }

    // Fires every active timer with the given interval once.
    void fireTimers(int intervalMs);

    // The texts of all message boxes shown, in order.
    QStringList messageTexts() const;

    struct QueuedAnswer {
        Answer answer;
        QString expected;
    };
    struct HelpCall {
        HelpCommand command;
        int context;
        QString keyword;
    };
    struct FakeTimer;

    bool soundDevice = true;
    std::deque<QueuedAnswer> answers;
    std::deque<FileDialogResult> fileAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::vector<Shown> shown;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<QString> inputPrompts;
    std::vector<HelpCall> helpCalls;
    std::vector<FakeTimer*> timers;
    std::deque<PrintDialogResult> printAnswers;
    std::deque<DialogResult> setupAnswers;
    std::deque<FontDialogResult> fontAnswers;
    std::vector<PrintDialogRequest> printRequests;
    std::vector<int> setupRequests; // help contexts
    std::vector<FontDialogRequest> fontRequests;
    FakePrintSurface printer;
    QString printerError;
    int printersOpened = 0;
    MemorySettingsStore store;
    QString clipboard;
    QStringList sounds;
    int waitDepth = 0;
    int waitCalls = 0;
    bool otherCopyRunning = false;
    bool lockHeld = false; // this copy holds the single-instance lock
    QString lockError;     // non-empty: the lock file cannot be used
    bool modal = false;
};

// A frame that records what the core asked of the windows.
class FakeFrame : public Frame {
public:
    bool createCatalogueWindow(int form) override {
        created.push_back(form);
        return !failCreate;
    }
    void destroyCatalogueWindow(int form) override { destroyed.push_back(form); }
    void catalogueChanged(int form) override { ++repaints[form + 25]; }
    int windowState(int form) override { return states[form + 25]; }
    void setWindowState(int form, int state) override { states[form + 25] = state; }
    void statusChanged() override { ++statusChanges; }
    void gaugeChanged() override { ++gaugeChanges; }
    void menuStateChanged() override { ++menuChanges; }
    // Each repaint of all windows, recorded with the gauge changes made before it.
    void repaintWindows() override { windowRepaints.push_back(gaugeChanges); }
    void recentFilesChanged() override { ++recentChanges; }
    // Each kind of dialog goes to the test's hook for it, as the user would answer it; without
    // one the dialog stays as it loaded. Without onPrintForm there is no form: the command
    // runs the job itself.
    bool runDialog(DialogLogic& dialog) override;

    // The test plays the user of these dialogs here.
    std::function<void(MarkDialog&)> onMark;
    std::function<void(MacroDialog&)> onMacro;
    std::function<void(DirDialog&)> onDir;
    int dirDialogs = 0;
    void setMainWindowVisible(bool visible) override { mainWindowShown.push_back(visible); }

    std::vector<int> created;
    std::vector<int> destroyed;
    int repaints[76] = {};
    int states[76] = {};
    int statusChanges = 0;
    int gaugeChanges = 0;
    int menuChanges = 0;
    std::vector<int> windowRepaints;
    int recentChanges = 0;
    int netSetDialogs = 0;
    int printForms = 0;
    std::function<bool(PrintJob&)> onPrintForm; // the test plays the user of frmPrint here
    int searchDialogs = 0;
    std::vector<bool> mainWindowShown; // each hide (false) and show (true), in order
    std::function<void(SearchDialog&)> onSearchDialog; // the test plays the user here
    std::function<void(SearchRun&)> onSearchProgress;  // and here; what it leaves runs to the end
    bool failCreate = false;
    std::function<void(LibraryInfoDialog&)> onNetSet; // the test plays the user here

private:
    template <class Logic> static bool play(const std::function<void(Logic&)>& hook, Logic& d) {
        if (!hook)
            return false;
        hook(d);
        return true;
    }
};

} // namespace kestrin::test
