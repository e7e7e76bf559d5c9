// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/ToolkitMessages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace kestrin {

namespace {

// Filters the toolkit's messages on their way to stderr. The handler is a plain function without
// an object, so what it must remember between messages stands in these three flags.
bool verboseRun = false;
bool started = false;
bool soundServerTold = false;

void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt Multimedia's words when it finds no PulseAudio server.
    if (text.startsWith(u"PulseAudioService:")) {
        if (verboseRun && !soundServerTold)
            std::fputs("kestrin: no sound server: sounds are not played\n", stderr);
        soundServerTold = true;
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
    if (type == QtFatalMsg && !started) {
        // _Exit need not flush open streams, so the message is flushed by hand. Returning from a
        // fatal message would let Qt abort the program.
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

void installToolkitMessages(bool verbose) {
    verboseRun = verbose;
    qInstallMessageHandler(toolkitMessage);
}

void toolkitStarted() {
    started = true;
}

} // namespace kestrin
