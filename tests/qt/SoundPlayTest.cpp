// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the bundled sounds for real: through QSoundEffect to a PulseAudio server of the
// test's own, whose null sink is recorded. The playing happens in a child run of this test
// program, so that Qt Multimedia meets the server as a fresh program does.
#include "frame/Sounds.h"
#include "qt/platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace kestrin {
namespace {

const char kChildEnv[] = "KESTRIN_SOUND_CHILD";

// The child: plays what it is told and says whether Qt saw an audio output.
TEST(SoundChild, PlaysTheBundledSounds) {
    const QByteArray mode = qgetenv(kChildEnv);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs as the child of SoundServer";
    test::TempDir dir;
    QtPlatform platform(dir.file(QStringLiteral("config")));
    const bool device = !QMediaDevices::audioOutputs().isEmpty();
    EXPECT_EQ(device, mode == "device");
    for (const char* file : {"media/chord.wav", "media/tada.wav"})
        platform.playSoundSync(soundFilePath(QString::fromLatin1(file)));
    // Asynchronous plays of what is not there, or not a file, are silence and no error.
    platform.playSound(soundFilePath(QStringLiteral("media/none.wav")));
    platform.playSound(bundledSoundFolder() + QStringLiteral("media"));
    platform.playSound(soundFilePath(QStringLiteral("media/chord.wav")));
    platform.waitForSound(3000);
}

class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        parec_ = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (pulse.isEmpty() || parec_.isEmpty())
            GTEST_SKIP() << "pulseaudio and parec are not installed (scripts/setup installs them)";
        socket_ = dir.file(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(pulse,
                      {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--load=module-null-sink sink_name=kestrin_test"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                                      "socket=") +
                           socket_});
        ASSERT_TRUE(server_.waitForStarted(10000));
        for (int i = 0; i < 100 && !QFileInfo::exists(socket_); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(socket_)) << server_.readAll().toStdString();
    }
    void TearDown() override {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished(5000);
        }
    }

    // Runs this test program as the child with the given server and mode.
    int runChild(const QString& server, const char* mode, QString* output) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server);
        env.insert(QString::fromLatin1(kChildEnv), QString::fromLatin1(mode));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SoundChild.*")});
        // A bound for a run that would hang; it normally ends within two seconds.
        if (!child.waitForFinished(60000))
            child.kill();
        *output = QString::fromUtf8(child.readAll());
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

    test::TempDir dir;
    QString socket_;
    QString parec_;
    QProcess server_;
};

TEST_F(SoundServer, BothBundledSoundsReachTheSoundServer) {
    QProcess recorder;
    recorder.start(parec_, {QStringLiteral("--server=unix:") + socket_,
                            QStringLiteral("--device=kestrin_test.monitor"),
                            QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                            QStringLiteral("--channels=1"), QStringLiteral("--raw")});
    ASSERT_TRUE(recorder.waitForStarted(10000));
    QString output;
    const int status = runChild(QStringLiteral("unix:") + socket_, "device", &output);
    EXPECT_EQ(status, 0) << output.toStdString();

    // The null sink hears something well above silence: the recorder is read until the sound
    // has come through (the server hands it on a little after the child ends), at most 10 s.
    QByteArray pcm;
    int peak = 0;
    const auto heard = [&] {
        recorder.waitForReadyRead(50);
        const qsizetype from = pcm.size() & ~qsizetype(1);
        pcm += recorder.readAllStandardOutput();
        for (qsizetype i = from; i + 1 < pcm.size(); i += 2) {
            int16_t v;
            std::memcpy(&v, pcm.constData() + i, 2);
            peak = std::max(peak, std::abs(int(v)));
        }
        return peak > 3000 && pcm.size() > 22050;
    };
    QDeadlineTimer bound(10000);
    while (!heard() && !bound.hasExpired()) {
    }
    recorder.terminate();
    recorder.waitForFinished(5000);
    EXPECT_GT(pcm.size(), 22050) << "at least half a second was recorded";
    EXPECT_GT(peak, 3000);
}

TEST_F(SoundServer, WithoutAnOutputDeviceNothingIsPlayedAndNothingHangs) {
    QString output;
    const int status = runChild(QStringLiteral("unix:") + dir.file(QStringLiteral("nothing-here")),
                                "none", &output);
    EXPECT_EQ(status, 0) << output.toStdString();
}

} // namespace
} // namespace kestrin
