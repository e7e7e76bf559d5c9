// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Program.h"

#include "platform/Files.h"
#include "program/Messages.h"

namespace kestrin {

// The program folder is set first because the settings' defaults are built from it.
Program::Program(Platform& p, Frame* frame) : platform(p), frame_(frame) {
    programFolder = files::programFolder();
    settings.setDefaults(programFolder, 9);
}

void Program::showPendingError(QString& pending) {
    if (pending.isEmpty())
        return;
    QString text;
    // Emptied before the box opens, so code running while it waits cannot show the error twice.
    std::swap(text, pending);
    say(platform, text);
}

void Program::showWriteFailure(const QString& text) {
    ++failedWrites;
    say(platform, text);
}

} // namespace kestrin
