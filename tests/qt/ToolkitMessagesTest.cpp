// SPDX-License-Identifier: GPL-3.0-or-later
// With no sound server the program is silent in every sense: what Qt Multimedia says about
// the missing server never reaches stderr, and --verbose says it once in the program's words.
#include "qt/platform/ToolkitMessages.h"

#include "support/TempDir.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kestrin {
namespace {

// What the process writes to stderr while f runs.
template <typename F> QByteArray stderrOf(F f) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("stderr"));
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    return dir.read(path);
}

// Each case runs in a process of its own (one gtest case per ctest run): Qt Multimedia looks
// for the server once per process.
void withoutSoundServer() {
    qputenv("PULSE_SERVER", "unix:/nonexistent/kestrin-no-sound-server");
    qputenv("PULSE_RUNTIME_PATH", "/nonexistent/kestrin-no-sound-server");
}

TEST(ToolkitMessages, NoSoundServerLeavesStderrQuiet) {
    withoutSoundServer();
    installToolkitMessages(false);
    const QByteArray err = stderrOf([] { EXPECT_TRUE(QMediaDevices::audioOutputs().isEmpty()); });
    qInstallMessageHandler(nullptr);
    EXPECT_FALSE(err.contains("PulseAudio")) << err.constData();
    // Anything else the toolkit says still gets through.
    installToolkitMessages(false);
    const QByteArray other = stderrOf([] { qWarning("a warning of the toolkit"); });
    qInstallMessageHandler(nullptr);
    EXPECT_TRUE(other.contains("a warning of the toolkit")) << other.constData();
}

TEST(ToolkitMessages, VerboseSaysOnceThatThereIsNoSoundServer) {
    withoutSoundServer();
    installToolkitMessages(true);
    const QByteArray err = stderrOf([] {
        QMediaDevices::audioOutputs();
        qWarning("PulseAudioService: pa_context_connect() failed");
    });
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(err, QByteArray("kestrin: no sound server: sounds are not played\n"));
}

} // namespace
} // namespace kestrin
