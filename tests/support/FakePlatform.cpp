// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakePlatform.h"

#include "catalogue/LibraryInfoDialog.h"
#include "marks/DirDialog.h"
#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "print/PrintJob.h"
#include "search/SearchDialog.h"
#include "search/SearchRun.h"

#include <gtest/gtest.h>

namespace kestrin::test {

// Registers its own address on construction and erases it on destruction, so the owner's list
// holds only living timers. It starts inactive and cannot fire before start().
struct FakePlatform::FakeTimer : Timer {
    FakePlatform* owner;
    int interval;
    bool singleShot;
    std::function<void()> callback;
    bool active = false;
    FakeTimer(FakePlatform* o, int i, bool s, std::function<void()> c)
        : owner(o), interval(i), singleShot(s), callback(std::move(c)) {
        owner->timers.push_back(this);
    }
    ~FakeTimer() override { std::erase(owner->timers, this); }
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
};

Answer FakePlatform::messageBox(const MessageBox& box) {
    const bool question = box.buttons != Buttons::Ok;
    Answer a = Answer::Ok;
    // An OK-only box looks at the queue only when the front entry names an expected text. With one
    // plain Yes queued, an information box returns Ok and leaves the Yes for the question after
    // it.
    if (!answers.empty() && (question || !answers.front().expected.isEmpty())) {
        QueuedAnswer q = answers.front();
        if (q.expected.isEmpty() || box.text.contains(q.expected)) {
            answers.pop_front();
            a = q.answer;
        } else if (question) {
            // The mismatched entry stays at the front, so a later question can still take it. An
            // OK-only box that does not match passes silently.
            ADD_FAILURE() << "question \"" << box.text.toStdString()
                          << "\" came where the test expected \"" << q.expected.toStdString()
                          << "\"";
            a = box.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
        }
    } else if (question) {
        ADD_FAILURE() << "unexpected question: \"" << box.text.toStdString() << "\"";
        a = box.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    // Logged last so that the record carries the answer given, including the fallback for an
    // unexpected question.
    shown.push_back({box, a});
    return a;
}

std::optional<QString> FakePlatform::inputBox(const QString& prompt, const QString&,
                                              const QString& defaultText) {
    inputPrompts.push_back(prompt);
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "unexpected input box: \"" << prompt.toStdString() << "\" (default \""
                      << defaultText.toStdString() << "\")";
        return std::nullopt;
    }
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

FileDialogResult FakePlatform::openFileDialog(const FileDialogRequest& request) {
    // Open and save dialogs share this log and one answer queue, so answers must be queued in the
    // order the dialogs appear, whichever kind they are.
    fileRequests.push_back(request);
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return {};
    }
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

FileDialogResult FakePlatform::saveFileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog (proposed \"" << request.fileName.toStdString()
                      << "\")";
        return {};
    }
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

std::unique_ptr<Timer> FakePlatform::createTimer(int intervalMs, bool singleShot,
                                                 std::function<void()> callback) {
    return std::make_unique<FakeTimer>(this, intervalMs, singleShot, std::move(callback));
}

void FakePlatform::fireTimers(int intervalMs) {
    // Callbacks may create or destroy timers, which changes the list and would invalidate a loop
    // over it; hence the separate list of those due.
    std::vector<FakeTimer*> due;
    for (FakeTimer* t : timers)
        if (t->active && t->interval == intervalMs)
            due.push_back(t);
    for (FakeTimer* t : due) {
        // An earlier callback may have destroyed or stopped this timer. The pointer is looked up
        // before it is dereferenced.
        if (std::find(timers.begin(), timers.end(), t) == timers.end() || !t->active)
            continue;
        // Cleared before the callback, so a single-shot timer that calls start() on itself there
        // stays active.
        if (t->singleShot)
            t->active = false;
        t->callback();
    }
}

namespace {

// Hands the recording surface out without giving it away.
class ForwardingSurface : public PrintSurface {
public:
    explicit ForwardingSurface(PrintSurface& to) : to_(to) {}
    QString setFont(const FontSetting& f) override { return to_.setFont(f); }
    QString printLine(const QString& text) override { return to_.printLine(text); }
    QString endDocument() override { return to_.endDocument(); }
    void abandon() override { to_.abandon(); }
    QString finish() override { return to_.finish(); }

private:
    // Not owned: destroying the wrapper leaves the recorded documents readable, and successive
    // openings add to the same record.
    PrintSurface& to_;
};

} // namespace

PrintDialogResult FakePlatform::printDialog(const PrintDialogRequest& request) {
    printRequests.push_back(request);
    if (printAnswers.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return {};
    }
    auto a = printAnswers.front();
    printAnswers.pop_front();
    return a;
}

DialogResult FakePlatform::printerSetupDialog(int helpContext) {
    setupRequests.push_back(helpContext);
    if (setupAnswers.empty()) {
        ADD_FAILURE() << "unexpected printer setup dialog";
        return {};
    }
    auto a = setupAnswers.front();
    setupAnswers.pop_front();
    return a;
}

Result<std::unique_ptr<PrintSurface>> FakePlatform::openPrinter() {
    // Counted before the error check, so failed openings count too.
    ++printersOpened;
    if (!printerError.isEmpty())
        return Result<std::unique_ptr<PrintSurface>>::failure(printerError);
    return std::make_unique<ForwardingSurface>(printer);
}

FontDialogResult FakePlatform::fontDialog(const FontDialogRequest& request) {
    fontRequests.push_back(request);
    if (fontAnswers.empty()) {
        ADD_FAILURE() << "unexpected font dialog";
        return {};
    }
    auto a = fontAnswers.front();
    fontAnswers.pop_front();
    return a;
}

QStringList FakePlatform::messageTexts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.box.text;
    return out;
}

bool FakeFrame::runDialog(DialogLogic& dialog) {
    if (auto* d = dynamic_cast<MarkDialog*>(&dialog))
        return play(onMark, *d);
    if (auto* d = dynamic_cast<MacroDialog*>(&dialog))
        return play(onMacro, *d);
    if (auto* d = dynamic_cast<DirDialog*>(&dialog)) {
        ++dirDialogs;
        return play(onDir, *d);
    }
    if (auto* d = dynamic_cast<LibraryInfoDialog*>(&dialog)) {
        ++netSetDialogs;
        return play(onNetSet, *d);
    }
    if (auto* job = dynamic_cast<PrintJob*>(&dialog)) {
        ++printForms;
        return onPrintForm ? onPrintForm(*job) : false;
    }
    if (auto* d = dynamic_cast<SearchDialog*>(&dialog)) {
        ++searchDialogs;
        return play(onSearchDialog, *d);
    }
    if (auto* run = dynamic_cast<SearchRun*>(&dialog))
        return play(onSearchProgress, *run);
    return false;
}

} // namespace kestrin::test
