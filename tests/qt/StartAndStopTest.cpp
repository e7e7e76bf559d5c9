// SPDX-License-Identifier: GPL-3.0-or-later
// kestrin's command line as a user meets it: no display, unknown options, --help, the
// toolkit's options, --samples and the hand-over of every file to a running copy.
#include "platform/IniSettingsStore.h"
#include "platform/SingleInstanceLock.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

const QString kProgram = QStringLiteral(KESTRIN_BINARY_DIR "/kestrin");

// Runs kestrin in a home of its own, with no display unless the arguments choose a platform
// or display names one.
ProgramRun kestrin(const test::TempDir& dir, const QStringList& args,
                   const QString& display = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KESTRIN_HOME",
                             "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.remove(QLatin1String(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.file(QStringLiteral("run")));
    QDir().mkpath(dir.file(QStringLiteral("run")));
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(dir.path());
    proc.start(kProgram, args);
    EXPECT_TRUE(proc.waitForFinished(60000)) << args.join(u' ').toStdString();
    ProgramRun r;
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

TEST(StartAndStop, WithoutADisplayOneLineAndStatusOne) {
    test::TempDir dir;
    const ProgramRun r = kestrin(dir, {QStringLiteral("a.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err,
              QStringLiteral(
                  "kestrin: no display: set DISPLAY or WAYLAND_DISPLAY, or use kestrin-cli\n"));
}

// A display that is named but cannot be reached ends the program as no display does, with
// status 1 after the toolkit's own words, never with an abort.
TEST(StartAndStop, AnUnreachableDisplayEndsWithStatusOne) {
    test::TempDir dir;
    const ProgramRun r = kestrin(dir, {QStringLiteral("a.dat")}, QStringLiteral(":4093"));
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral(":4093"))) << r.err.toStdString();
}

TEST(StartAndStop, AnUnknownOptionGivesTheUsageAndStatusTwo) {
    test::TempDir dir;
    for (const char* option : {"--bogus", "-x", "--samples=all", "-platform"}) {
        SCOPED_TRACE(option);
        const ProgramRun r = kestrin(dir, {QStringLiteral("a.dat"), QString::fromLatin1(option)});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("kestrin: unknown option \"") +
                                     QLatin1String(option) + QStringLiteral("\"\nusage: kestrin ")))
            << r.err.toStdString();
    }
}

TEST(StartAndStop, HelpListsEveryOptionTheProgramTakes) {
    test::TempDir dir;
    const ProgramRun r = kestrin(dir, {QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: kestrin ")));
    for (const char* option : {"  --samples ", "  --verbose ", "  --help ", "  --version ", "  -- ",
                               "-platform NAME", "-display DISPLAY", "-style NAME"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
}

// A running copy holds the lock: a second start, with the toolkit's options among its own,
// hands every file over, the copies of the samples first, and ends.
TEST(StartAndStop, ASecondStartHandsEveryFileOverWithTheToolkitsOptionsAccepted) {
    test::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("run")));
    SingleInstanceLock running(dir.file(QStringLiteral("run/kestrin.lock")));
    ASSERT_EQ(running.acquire().state, InstanceLock::State::Acquired);
    const QString a = dir.writeLines(QStringLiteral("a.dat"), {QStringLiteral("NetName=PC-VAN")});
    const QString b = dir.writeLines(QStringLiteral("b b.dat"), {QStringLiteral("NetName=PC-VAN")});

    const ProgramRun r =
        kestrin(dir, {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                      QStringLiteral("-style"), QStringLiteral("fusion"),
                      QStringLiteral("--stylesheet=none.qss"), QStringLiteral("-display"),
                      QStringLiteral(":5"), QStringLiteral("-reverse"), QStringLiteral("--samples"),
                      QStringLiteral("a.dat"), QStringLiteral("--"), QStringLiteral("b b.dat")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();

    const QString samples = dir.file(QStringLiteral("home/.local/share/kestrin/samples"));
    const QStringList copies =
        QDir(samples).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    const QStringList bundled = QDir(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"))
                                    .entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(bundled.isEmpty());
    EXPECT_EQ(copies, bundled);
    QStringList handed;
    for (const QString& name : copies)
        handed << samples + u'/' + name;
    handed << a << b;
    IniSettingsStore store(dir.file(QStringLiteral("home/.config")));
    EXPECT_EQ(
        store.read(QStringLiteral("Kestrin"), QStringLiteral("Settei"), QStringLiteral("Command")),
        handed.join(u'\n'));
}

} // namespace
} // namespace kestrin
