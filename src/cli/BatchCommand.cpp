// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchLine.h"
#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"
#include "cli/Commands.h"
#include "cli/Utf8Writer.h"
#include "platform/StandardStreams.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestrin::cli {

namespace {

// Runs a batch script from a file or standard input and turns its outcome into an exit status.
// runBatch pulls lines from ScriptReader, splits them with BatchLine::split, looks up the verb,
// checks its words and runs it against one BatchSession, so open windows, replies and keys last
// from line to line. The first line that cannot be carried out ends the run with 2, while failed
// writes let it go on and show in the status at the end.
const char kBatchUsage[] =
    "usage: kestrin-cli batch SCRIPT\n"
    "\n"
    "Runs the program driven by a script (SCRIPT - reads standard input): one command a line,\n"
    "words separated by blanks, a word in double quotes may hold blanks (\"\" is an empty\n"
    "word); lines starting with # and blank lines are skipped. Every message box, question and\n"
    "input-box prompt is printed on stdout, one line per line of its text. A line that cannot\n"
    "be carried out as written prints \"line N: <reason>\" on stderr and stops with exit 2, as\n"
    "does a line that was answered more than 100 questions from the repeating last answer.\n"
    "WINDOW is the path of an open data file (a new file never saved: the name it was\n"
    "given), or result:K, the K-th open result window.\n"
    "A command whose menu item is disabled at that moment does nothing.\n"
    "A save, download list, conversion, print or settings write that fails is said as the\n"
    "program says it and the script goes on; the exit status at its end is then 1.\n"
    "\n"
    "Commands:\n";

// The limit in the length test must equal the width in "%-34s": a synopsis of 34 characters still
// shares its line with the meaning, one of 35 does not.
void printUsage(std::FILE* to) {
    std::fputs(kBatchUsage, to);
    for (const BatchVerb& v : batchVerbs()) {
        // A synopsis longer than its column has its meaning on the next line.
        if (std::strlen(v.synopsis) > 34)
            std::fprintf(to, "  %s\n  %-34s %s\n", v.synopsis, "", v.meaning);
        else
            std::fprintf(to, "  %-34s %s\n", v.synopsis, v.meaning);
    }
}

void lineError(int line, const QString& reason) {
    const QByteArray b = toOutputUtf8(QStringLiteral("line ") + QString::number(line) +
                                      QStringLiteral(": ") + reason + u'\n');
    writeError(std::string_view(b.constData(), size_t(b.size())));
}

// Reads the script line by line, so that a script fed through a pipe runs as it comes.
class ScriptReader {
public:
    bool open(const QString& name) {
        if (name == u"-")
            return file_.open(stdin, QIODevice::ReadOnly);
        file_.setFileName(name);
        return file_.open(QIODevice::ReadOnly);
    }
    // False at the script's end, and when reading fails (failed() then says so): a script
    // that cannot be read on is never taken for one that has ended, nor read for ever.
    bool next(QString& line) {
        // Someone typing the script sees what each line printed before the next is read.
        if (file_.handle() == 0)
            standardOutput().flush();
        if (file_.atEnd())
            return false;
        // A read that succeeds need not reset errno, so a value left by an earlier call would
        // otherwise be reported as the reason.
        errno = 0;
        const QByteArray bytes = file_.readLine();
        if (bytes.isEmpty()) {
            // Nothing read, yet not at the end: the read failed (the file engine keeps no
            // error of its own for standard input).
            const int error = errno;
            if (!file_.atEnd()) {
                failed_ = true;
                readError_ =
                    error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file_.errorString();
            }
            return false;
        }
        // The line feed is still on the text here; BatchLine::split takes it off.
        line = QString::fromUtf8(bytes);
        return true;
    }
    bool failed() const { return failed_; }
    QString readError() const { return readError_; }
    QString error() const { return file_.errorString(); }

private:
    QFile file_;
    bool failed_ = false;
    QString readError_;
};

} // namespace

int runBatch(const QStringList& args) {
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        printUsage(stdout);
        return 0;
    }
    if (args.size() != 1) {
        std::fputs("kestrin-cli batch: give one script (- for standard input)\n", stderr);
        printUsage(stderr);
        return 2;
    }
    if (args[0] == u"-" && standardStreamWasClosed(0)) {
        writeError("kestrin-cli batch: standard input is closed\n");
        return 2;
    }
    ScriptReader script;
    if (!script.open(args[0])) {
        const QByteArray b =
            toOutputUtf8(QStringLiteral("kestrin-cli batch: cannot read \"") + args[0] +
                         QStringLiteral("\": ") + script.error() + u'\n');
        writeError(std::string_view(b.constData(), size_t(b.size())));
        return 2;
    }

    // The session loads the settings when it is built, so this waits until the script is known to
    // open.
    BatchSession session(stdout);
    QString text;
    for (int number = 1; script.next(text); ++number) {
        const BatchLine line = BatchLine::split(text);
        if (!line.error.isEmpty()) {
            lineError(number, line.error);
            return 2;
        }
        if (line.words.isEmpty())
            continue;
        const BatchVerb* verb = findBatchVerb(line.words.front());
        if (!verb) {
            lineError(number, QStringLiteral("unknown command \"") + line.words.front() + u'"');
            return 2;
        }
        session.beginLine(number);
        // BatchError is how a verb gives up on its line, for instance when BatchSession::window
        // finds no such window. Other exceptions are not caught here.
        try {
            const QStringList args = line.words.mid(1);
            checkWords(*verb, args);
            verb->run(session, args);
        } catch (const BatchError& e) {
            lineError(number, e.reason);
            return 2;
        }
        // Stopping throws nothing: the verb runs to its return with its repeating answers
        // withheld, so the stop has to be asked for after it.
        if (session.stopped()) {
            lineError(number, session.stopReason());
            return 2;
        }
    }
    standardOutput().flush();
    // next() returns false both at the end and on a read error, so the two are told apart here. A
    // read error gives 2 even when writes have failed as well.
    if (script.failed()) {
        const QByteArray b =
            toOutputUtf8(QStringLiteral("kestrin-cli batch: cannot read \"") + args[0] +
                         QStringLiteral("\": ") + script.readError() + u'\n');
        writeError(std::string_view(b.constData(), size_t(b.size())));
        return 2;
    }
    return session.p.failedWrites > 0 ? 1 : 0;
}

} // namespace kestrin::cli
