// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"

#include <memory>
#include <optional>

namespace kestrin {

// The fuzz targets' platform: every question is answered Yes and every box OK, so that a run
// goes as far as it can; an input box takes its proposed text or, without takeProposals,
// is declined. Nothing is shown, played or waited for.
class YesPlatform : public Platform {
public:
    explicit YesPlatform(bool takeProposals = false) : takeProposals_(takeProposals) {}

    Answer messageBox(const MessageBox& box) override {
        return box.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    std::optional<QString> inputBox(const QString&, const QString&,
                                    const QString& proposed) override {
        if (!takeProposals_)
            return std::nullopt;
        return proposed;
    }
    FileDialogResult openFileDialog(const FileDialogRequest&) override { return {}; }
    FileDialogResult saveFileDialog(const FileDialogRequest&) override { return {}; }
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
    std::unique_ptr<Timer> createTimer(int, bool, std::function<void()>) override {
        return nullptr;
    }
    bool modalOpen() override { return false; }

    MemorySettingsStore store;

private:
    bool takeProposals_;
};

} // namespace kestrin
