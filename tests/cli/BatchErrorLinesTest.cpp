// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch front end says and leaves when a script goes wrong: lines it cannot carry
// out, saves that fail inside a script, and a script it cannot read on.
#include "cli/CliRun.h"
#include "support/ChildProcess.h"
#include "support/SystemText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using kestrin::test::CliRun;

// Every test gets a fresh folder, but the runs within one test share it, so what one script saves
// is there for the next.
class BatchErrors : public ::testing::Test {
protected:
    // Passes the script on standard input, which the argument "-" asks for. Relative names in the
    // script count from cwd, or from the test's folder when cwd is empty.
    CliRun run(const QString& script, const QString& cwd = QString()) {
        return kestrin::test::runCli({QStringLiteral("batch"), QStringLiteral("-")},
                                     cwd.isEmpty() ? dir.path() : cwd,
                                     dir.file(QStringLiteral("home")), script.toUtf8());
    }
    // Two unmarked entries. Scripts number them by position, not by the number printed in the
    // line: "toggle fgal.dat 1" marks the entry "   2  a".
    QString nifty(const QString& name = QStringLiteral("fgal.dat")) {
        return dir.writeLines(name, {QStringLiteral("NetName=NIFTY-Serve"),
                                     QStringLiteral("Command=FGAL/3"), QStringLiteral("   2  a"),
                                     QStringLiteral("   1  b")});
    }
    kestrin::test::TempDir dir;
};

// A macro, so that it can be pasted to the literal before it in the table. It brings its own "; "
// and the final line end, which is why the rows using it have neither.
#define USAGE                                                                                      \
    "; usage: search name|id|file TEXT... [all] | search date from|to YY/MM/DD | search "          \
    "size|count min|max N\n"

TEST_F(BatchErrors, ALineThatCannotBeCarriedOutStopsTheScriptWithItsReason) {
    nifty();
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"show result:0", "line 3: \"result:0\" is no window: result:K counts from 1\n"},
        {"show result:x", "line 3: \"result:x\" is no window: result:K counts from 1\n"},
        {"show \"\"", "line 3: an empty word names no window\n"},
        {"mark", "line 3: usage: mark FROM TO [WINDOW]\n"},
        {"mark new", "line 3: usage: mark FROM TO [WINDOW]\n"},
        {"mark new none fgal.dat extra", "line 3: usage: mark FROM TO [WINDOW]\n"},
        {"mark bogus new", "line 3: \"bogus\" is no mark: none, existing or new\n"},
        {"mark new bogus", "line 3: \"bogus\" is no mark: none, existing or new\n"},
        {"mark new none other.dat", "line 3: \"other.dat\" is not open\n"},
        {"mark new new", "line 3: FROM and TO name the same mark\n"},
        {"save-as", "line 3: usage: save-as WINDOW PATH\n"},
        {"save-as fgal.dat", "line 3: usage: save-as WINDOW PATH\n"},
        {"save", "line 3: usage: save WINDOW\n"},
        {"save-all x", "line 3: usage: save-all\n"},
        {"toggle fgal.dat", "line 3: usage: toggle WINDOW N...\n"},
        {"frobnicate", "line 3: unknown command \"frobnicate\"\n"},
        {"show \"fgal.dat", "line 3: a quoted word is not closed\n"},
        {"show fg\"al.dat", "line 3: a quote stands inside a word\n"},
        {"toggle other.dat 1", "line 3: \"other.dat\" is not open\n"},
        {"toggle fgal.dat 1 4", "line 3: \"4\" is no entry of fgal.dat (1 to 2)\n"},
        {"show result:1", "line 3: no result window 1 is open\n"},
        {"answer maybe", "line 3: \"maybe\" is no answer: yes, no or cancel\n"},
        {"search", "line 3: search needs a field" USAGE},
        {"search name", "line 3: search name needs a text" USAGE},
        {"search name a b c d e f", "line 3: a search takes five texts at most" USAGE},
        // "all" is the data-name search's alone
        {"search id GBB01234 all", "line 3: all goes with a name search only" USAGE},
        {"search date 96/01/01", "line 3: search date takes two words" USAGE},
        {"search size big 5", "line 3: \"big\" is neither min nor max" USAGE},
        {"search colour red", "line 3: search colour takes two words" USAGE},
    };
    // Read once for all rows: they share the file, and none of them may change it.
    const QByteArray before = dir.read(QStringLiteral("fgal.dat"));
    for (const auto& c : cases) {
        // Names the row in a failure message, which would otherwise show only the loop's position.
        SCOPED_TRACE(c.line);
        // Comment lines count; the mark and the save after the bad line never run.
        const CliRun r = run(QStringLiteral("open fgal.dat\n# then\n") + QString::fromUtf8(c.line) +
                             QStringLiteral("\ntoggle fgal.dat 1\nsave fgal.dat\nshow\n"));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.toStdString(), c.error);
        // Opening prints nothing, and the "show" at the end of the script is never reached, so
        // standard output has to be empty.
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(dir.read(QStringLiteral("fgal.dat")), before);
    }
}

TEST_F(BatchErrors, TwoScriptsAreRefusedBeforeEitherRuns) {
    nifty();
    // Here the script is a real file, because the same path is given twice as an argument. A
    // single run of it would save a mark into fgal.dat.
    const QString script = dir.write(QStringLiteral("s.txt"), "open fgal.dat\ntoggle fgal.dat 1\n"
                                                              "save fgal.dat\n");
    const QByteArray before = dir.read(QStringLiteral("fgal.dat"));
    const CliRun r = kestrin::test::runCli({QStringLiteral("batch"), script, script}, dir.path(),
                                           dir.file(QStringLiteral("home")));
    EXPECT_EQ(r.status, 2);
    // Only the beginning is compared; more usage text may follow.
    EXPECT_TRUE(r.err.startsWith(
        QStringLiteral("kestrin-cli batch: give one script (- for standard input)\n"
                       "usage: kestrin-cli batch SCRIPT\n")))
        << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(dir.read(QStringLiteral("fgal.dat")), before);
}

// A save that fails is the program's message, as in the window, and the script goes on (its
// exit status at the end is 1); nothing is written anywhere.
TEST_F(BatchErrors, ASaveAsThatFailsIsSaidAndTheFileStaysAsItWas) {
    nifty();
    dir.write(QStringLiteral("notafolder"), "x");
    const QByteArray before = dir.read(QStringLiteral("fgal.dat"));
    const CliRun r = run(QStringLiteral("open fgal.dat\ntoggle fgal.dat 1\n"
                                        "save-as fgal.dat notafolder/x.dat\nshow\n"));
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("「") + dir.file(QStringLiteral("notafolder/x.dat")) +
                                 QStringLiteral("」\n") +
                                 kestrin::test::systemTextOfAProgram(ENOTDIR) +
                                 QStringLiteral("\nNIFTY-Serve [FGAL.DAT]\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n+    2  a\n"))) << "the change is kept";
    EXPECT_EQ(dir.read(QStringLiteral("fgal.dat")), before);
    EXPECT_EQ(dir.read(QStringLiteral("notafolder")), QByteArray("x"));
}

// On a full disk (a private tmpfs of the child's, which the program it starts shares) a save
// and a save-all are said, and the file keeps its old bytes whole.
TEST_F(BatchErrors, SavesOnAFullDiskAreSaidAndLeaveTheFileAsItWas) {
    kestrin::test::ChildSetup setup;
    setup.tmpfsKiB = 8;
    setup.tmpfsAt = dir.file(QStringLiteral("disk"));
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        kestrin::test::ChildChecks c;
        nifty(QStringLiteral("disk/fgal.dat"));
        const QByteArray before = dir.read(QStringLiteral("disk/fgal.dat"));
        {
            QFile fill(dir.file(QStringLiteral("disk/fill")));
            fill.open(QIODevice::WriteOnly);
            while (fill.write(QByteArray(512, 'f')) == 512 && fill.flush()) {
            }
        }
        const QString failed = QStringLiteral("「") + dir.file(QStringLiteral("disk/fgal.dat")) +
                               QStringLiteral("」\n") +
                               kestrin::test::systemTextOfAProgram(ENOSPC) + u'\n';
        for (const char* save : {"save fgal.dat", "save-all"}) {
            const CliRun r = run(QStringLiteral("open fgal.dat\ntoggle fgal.dat 1\n") +
                                     QString::fromUtf8(save) + QStringLiteral("\nshow\n"),
                                 dir.file(QStringLiteral("disk")));
            c.expectEq(r.status, 1, QString::fromUtf8(save) + QStringLiteral(": ") + r.err);
            c.expect(r.out.startsWith(failed + QStringLiteral("*NIFTY-Serve [FGAL.DAT]\n")) ||
                         r.out.startsWith(failed + QStringLiteral("NIFTY-Serve [FGAL.DAT]\n")),
                     QString::fromUtf8(save) + QStringLiteral(" says: ") + r.out);
            c.expectEq(dir.read(QStringLiteral("disk/fgal.dat")), before,
                       QString::fromUtf8(save) + QStringLiteral(": the file is as it was"));
            c.expectEq(QDir(dir.file(QStringLiteral("disk")))
                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                       (QStringList{QStringLiteral("fgal.dat"), QStringLiteral("fill")}),
                       QString::fromUtf8(save) + QStringLiteral(": no temporary left"));
        }
        return c.result();
    });
}

// A script that cannot be read on is reported and ends with exit 2, instead of being taken for
// a script that has ended, or read for ever.
TEST_F(BatchErrors, AScriptThatCannotBeReadOnIsReported) {
    // Started directly and not through run, because this test has to replace the program's
    // standard input.
    QProcess proc;
    proc.setWorkingDirectory(dir.path());
    // Standard input open for writing only: every read of it fails.
    proc.setChildProcessModifier([] {
        // This runs in the child between fork and exec, where only async-signal-safe calls such as
        // open and dup2 are allowed. The parent's own input is untouched. Reading from a
        // descriptor opened for writing fails with EBADF, the error expected below.
        const int fd = ::open("/dev/null", O_WRONLY);
        ::dup2(fd, 0);
    });
    proc.start(QStringLiteral(KESTRIN_CLI), {QStringLiteral("batch"), QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForStarted(30000));
    // The time limit turns an endless read into a failure instead of a hanging test.
    const bool ended = proc.waitForFinished(30000);
    if (!ended)
        proc.kill();
    // Comes after the kill, because a failed assertion leaves the function at once and the process
    // would otherwise still be running.
    ASSERT_TRUE(ended) << "the script was read for ever";
    EXPECT_EQ(proc.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(proc.readAllStandardError()),
              QStringLiteral("kestrin-cli batch: cannot read \"-\": ") +
                  kestrin::test::systemTextOfAProgram(EBADF) + u'\n');
}

// Every kind of write a script asks for that fails leaves the script going on and its exit
// status 1 at the end; a later line that cannot be carried out still gives 2.
TEST_F(BatchErrors, AnyFailedWriteEndsTheScriptWithStatusOne) {
    nifty();
    dir.write(QStringLiteral("notafolder"), "x");
    QDir().mkpath(dir.file(QStringLiteral("out/sub")));
    const struct {
        const char* name;
        const char* lines;
    } cases[] = {
        {"save", "save-as fgal.dat notafolder/x.dat\n"},
        {"save-all", "save-as fgal.dat notafolder/x.dat\nsave-all\n"},
        {"list to a file name that is a folder", "answer yes\ndownlist out 1=sub\n"},
        {"list to a missing folder", "downlist notafolder/out\n"},
        {"conversion of a missing file", "convert-pack out missing.txt\n"},
        {"print", "print fgal.dat notafolder/a.pdf\n"},
        {"settings", "set BackFile 1\n"},
    };
    const QString config = dir.file(QStringLiteral("config"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings folder is a file: a settings write fails (and only that one tries).
        const bool settings = QByteArray(c.name) == "settings";
        if (settings)
            dir.write(QStringLiteral("config"), "x");
        const QString script = QStringLiteral("open fgal.dat\ntoggle fgal.dat 1\n") +
                               QString::fromUtf8(c.lines) + QStringLiteral("show\n");
        const CliRun r = run(script);
        EXPECT_EQ(r.status, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("+    2  a\n     1  b\n")))
            << r.out.toStdString();
        const CliRun stopped = run(script + QStringLiteral("frobnicate\n"));
        EXPECT_EQ(stopped.status, 2);
        if (settings)
            QFile::remove(config);
    }
    // A settings file made read-only is said once and kept as it is; each set still failed.
    const QString ini = dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), "[Settei]\n");
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
    for (const char* lines : {"set BackFile 1\n", "set BackFile 1\nset SaveChange 1\n"}) {
        SCOPED_TRACE(lines);
        const CliRun r = run(QString::fromUtf8(lines) + QStringLiteral("show\n"));
        EXPECT_EQ(r.status, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out.count(QStringLiteral("読み取り専用")), 1) << r.out.toStdString();
    }
    EXPECT_EQ(dir.read(QStringLiteral("config/Kestrin/Kestrin.ini")), QByteArray("[Settei]\n"));
    QFile::remove(ini);

    // The same lines with nothing in their way.
    const CliRun r = run(QStringLiteral("open fgal.dat\ntoggle fgal.dat 1\ndownlist out\n"
                                        "print fgal.dat a.pdf\nset BackFile 1\n"
                                        "save-as fgal.dat x.dat\n"));
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
}

// A closed standard input is never a descriptor the toolkit opened meanwhile: "-" says that
// it is closed, and a script from a file runs as ever.
TEST_F(BatchErrors, AClosedStandardInputIsSaidAndAScriptFileStillRuns) {
    nifty();
    const QString script = dir.write(QStringLiteral("s.txt"), "open fgal.dat\ntoggle fgal.dat 1\n"
                                                              "save fgal.dat\n");
    for (const QString& name : {QStringLiteral("-"), script}) {
        SCOPED_TRACE(name.toStdString());
        QProcess proc;
        proc.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTRIN_HOME"), dir.file(QStringLiteral("home")));
        proc.setProcessEnvironment(env);
        proc.setChildProcessModifier([] { ::close(0); });
        proc.start(QStringLiteral(KESTRIN_CLI), {QStringLiteral("batch"), name});
        ASSERT_TRUE(proc.waitForStarted(30000));
        ASSERT_TRUE(proc.waitForFinished(30000));
        const QString err = QString::fromUtf8(proc.readAllStandardError());
        if (name == u"-") {
            EXPECT_EQ(proc.exitCode(), 2);
            EXPECT_EQ(err.toStdString(), "kestrin-cli batch: standard input is closed\n");
            EXPECT_FALSE(dir.read(QStringLiteral("fgal.dat")).contains("*   2"));
        } else {
            EXPECT_EQ(proc.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(dir.read(QStringLiteral("fgal.dat")).contains("*   2"));
        }
    }
}

} // namespace
