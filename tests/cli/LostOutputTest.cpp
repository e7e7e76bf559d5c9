// SPDX-License-Identifier: GPL-3.0-or-later
// Output that could not be written is never success: every command says so on stderr and
// ends with status 1, whether the disk is full, standard output was closed or the reader of
// a pipe has gone while SIGPIPE is ignored. With SIGPIPE at its default the process ends
// quietly by the signal, as a shell pipeline expects.
#include "support/SystemText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts kestrin-cli through posix_spawn, which lets a test choose what descriptor 1 is and how
// SIGPIPE is handled in the child. run() turns a Stdout case into file actions, waits for the
// child and returns its exit status or signal with the text of its stderr. Samples supplies
// private copies of the catalogues and logs and a batch script for standard input. The tests then
// compare the status and the error text with the errno that each kind of broken output gives.
extern char** environ;

namespace {

// The cases fail with different errors: a write to /dev/full gives ENOSPC, to a closed descriptor
// EBADF, and to a pipe without a reader EPIPE or the signal SIGPIPE.
enum class Stdout { Full, Closed, PipeWithoutReader };

// After a completed wait either status or signal is set, not both. If the child could not be
// started, both keep their defaults.
struct Ended {
    int status = -1; // the exit status; -1 when a signal ended it
    int signal = 0;
    QString err;
};

// Runs kestrin-cli with its standard output as given, standard input from a file (empty for
// /dev/null) and SIGPIPE ignored or at its default.
Ended run(const QStringList& args, Stdout out, bool ignorePipe, const QString& input = {}) {
    kestrin::test::TempDir scratch;
    const QByteArray errPath = scratch.file(QStringLiteral("err")).toUtf8();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray in = input.isEmpty() ? QByteArray("/dev/null") : input.toUtf8();
    posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    // A file, unlike a pipe, cannot fill up and block the child, so run() can wait for the end
    // first and read the text afterwards.
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT, 0600);
    int pipeEnds[2] = {-1, -1};
    switch (out) {
    case Stdout::Full:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Stdout::Closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    case Stdout::PipeWithoutReader:
        EXPECT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]); // nobody will ever read
        // The child carries out the actions in the order they were added: the write end must
        // become descriptor 1 before the original is closed.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        break;
    }
    // An ignored signal stays ignored across exec; a default one is set back explicitly.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!ignorePipe)
        sigaddset(&defaults, SIGPIPE);
    // With ignorePipe the set is empty and the child inherits the ignored SIGPIPE; without it the
    // set holds SIGPIPE and the child gets the default back.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    // Signal handling belongs to the whole process, so SIGPIPE is ignored just around the spawn
    // and the previous action is put back right after it.
    sigaction(SIGPIPE, &ignore, &previous);

    QList<QByteArray> words{QByteArray(KESTRIN_CLI)};
    for (const QString& a : args)
        words << a.toUtf8();
    // Holds pointers into the buffers of words, which must therefore stay alive and unchanged
    // until the spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, KESTRIN_CLI, &actions, &attr, argv.data(), environ);
    sigaction(SIGPIPE, &previous, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The child has its own copy by now; without this each pipe case would leave a descriptor open
    // in the test process.
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    Ended e;
    EXPECT_EQ(spawned, 0);
    int status = 0;
    // A failed spawn must return before waitpid, since a pid of -1 would wait for any child.
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid)
        return e;
    if (WIFEXITED(status))
        e.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        e.signal = WTERMSIG(status);
    e.err = QString::fromUtf8(scratch.read(QStringLiteral("err")));
    return e;
}

// An import may save into the catalogue it is given, so the commands work on copies and not on the
// samples in the source tree. The script needs the catalogue's path and is written last.
struct Samples {
    kestrin::test::TempDir dir;
    QString catalogue;
    QString script;
    Samples() {
        const QDir from(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"));
        QDir().mkpath(dir.file(QStringLiteral("logs")));
        for (const QString& name : from.entryList({QStringLiteral("*.dat")}, QDir::Files))
            QFile::copy(from.filePath(name), dir.file(name));
        for (const QString& name :
             QDir(from.filePath(QStringLiteral("logs"))).entryList(QDir::Files))
            QFile::copy(from.filePath(QStringLiteral("logs/") + name),
                        dir.file(QStringLiteral("logs/") + name));
        catalogue = dir.file(QStringLiteral("nifty_fgal3.dat"));
        script = dir.write(QStringLiteral("script"), "open " + catalogue.toUtf8() + "\nshow\n");
    }
};

TEST(LostOutput, AFullDiskIsSaidByEveryCommandThatWrites) {
    Samples s;
    const QString logs = s.dir.file(QStringLiteral("logs"));
    // script marks the command that reads its input from stdin; the others get /dev/null. All
    // share one Samples and run in order, with import last, so those before it read the catalogue
    // as it was copied.
    const struct {
        QStringList args;
        bool script;
    } commands[] = {
        {{QStringLiteral("show"), s.catalogue}, false},
        {{QStringLiteral("show"), QStringLiteral("--format=tsv"), s.catalogue}, false},
        {{QStringLiteral("show"), QStringLiteral("--format=json"), s.catalogue}, false},
        {{QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("GBB"), s.catalogue},
         false},
        {{QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("GBB"),
          QStringLiteral("--format=json"), s.catalogue},
         false},
        {{QStringLiteral("batch"), QStringLiteral("-")}, true},
        {{QStringLiteral("import"), QStringLiteral("--data"), s.catalogue,
          QStringLiteral("--new-dir"), s.dir.path(), logs + QStringLiteral("/nifty.log")},
         false},
    };
    // Without the log, import would fail for a reason that has nothing to do with its output.
    ASSERT_TRUE(QFile::exists(logs + QStringLiteral("/nifty.log")));
    for (const auto& c : commands) {
        const Ended e = run(c.args, Stdout::Full, false, c.script ? s.script : QString());
        EXPECT_EQ(e.status, 1) << c.args.join(u' ').toStdString();
        // Compares the end of the text, as a command such as import can write other lines to
        // stderr first.
        EXPECT_TRUE(e.err.endsWith(QStringLiteral("kestrin-cli: cannot write the output: ") +
                                   kestrin::test::systemTextOfAProgram(ENOSPC) + u'\n'))
            << c.args.join(u' ').toStdString() << ": " << e.err.toStdString();
    }
}

TEST(LostOutput, AClosedStdoutOrAGoneReaderIsSaidUnlessSigpipeEndsTheProcess) {
    Samples s;
    const QStringList show{QStringLiteral("show"), s.catalogue};

    const Ended closed = run(show, Stdout::Closed, false);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, QStringLiteral("kestrin-cli: cannot write the output: ") +
                              kestrin::test::systemTextOfAProgram(EBADF) + u'\n');

    const Ended ignored = run(show, Stdout::PipeWithoutReader, true);
    EXPECT_EQ(ignored.status, 1);
    EXPECT_EQ(ignored.err, QStringLiteral("kestrin-cli: cannot write the output: ") +
                               kestrin::test::systemTextOfAProgram(EPIPE) + u'\n');
    // The script arrives on stdin, so this covers output written by commands inside a batch.
    const Ended batch = run({QStringLiteral("batch"), QStringLiteral("-")},
                            Stdout::PipeWithoutReader, true, s.script);
    EXPECT_EQ(batch.status, 1);
    EXPECT_TRUE(batch.err.endsWith(QStringLiteral("kestrin-cli: cannot write the output: ") +
                                   kestrin::test::systemTextOfAProgram(EPIPE) + u'\n'))
        << batch.err.toStdString();

    // Here the signal ends the process at the write, before it can report anything, so stderr
    // stays empty and there is no exit status to check.
    const Ended quiet = run(show, Stdout::PipeWithoutReader, false);
    EXPECT_EQ(quiet.signal, SIGPIPE);
    EXPECT_EQ(quiet.err, QString());
}

} // namespace
