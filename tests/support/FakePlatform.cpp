#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace kestrin::test {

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
    if (!answers.empty() && (question || !answers.front().expected.isEmpty())) {
        QueuedAnswer q = answers.front();
        if (q.expected.isEmpty() || box.text.contains(q.expected)) {
            answers.pop_front();
            a = q.answer;
        } else if (question) {
            ADD_FAILURE() << "question \"" << box.text.toStdString()
                          << "\" came where the test expected \"" << q.expected.toStdString()
                          << "\"";
            a = box.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
        }
    } else if (question) {
        ADD_FAILURE() << "unexpected question: \"" << box.text.toStdString() << "\"";
        a = box.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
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
    std::vector<FakeTimer*> due;
    for (FakeTimer* t : timers)
        if (t->active && t->interval == intervalMs)
            due.push_back(t);
    for (FakeTimer* t : due) {
        if (std::find(timers.begin(), timers.end(), t) == timers.end() || !t->active)
            continue;
        if (t->singleShot)
            t->active = false;
        t->callback();
    }
}

QStringList FakePlatform::messageTexts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.box.text;
    return out;
}

} // namespace kestrin::test
