// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue can hold anything a net's listing held, terminal escapes among it: on a
// terminal, show and batch show write control characters in caret notation so that none of
// them reaches the terminal; to a pipe or a file every byte stays as it is.
#include "cli/Utf8Writer.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a process wrote to the terminal it was given as its standard output (stdin from
// input, stderr to /dev/null).
QByteArray onTerminal(const QStringList& args, const QString& input = QStringLiteral("/dev/null")) {
    QList<QByteArray> words{QByteArray(KESTRIN_CLI)};
    for (const QString& a : args)
        words << a.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray in = input.toUtf8();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        const int fd = ::open(in.constData(), O_RDONLY);
        ::dup2(fd, 0);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    EXPECT_GT(pid, 0);
    QByteArray out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            out.append(buf, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the child's side is closed
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return out.replace("\r\n", "\n"); // the terminal's own line ends
}

TEST(TerminalEscapes, ShowAndBatchShowWriteControlCharactersInCaretNotationOnATerminal) {
    kestrin::test::TempDir dir;
    QByteArray bytes = "NetName=PC-VAN\r\nMsg1=\x1B]0;title\x07\r\n";
    kestrin::cp932::encodeAppend(QStringLiteral("騎士 "), bytes);
    bytes += "\x1B[31mred\x1B[0m\tDEL\x7F nul\x01 \x81 end\r\n";
    const QString path = dir.write(QStringLiteral("esc.dat"), bytes);
    const QString script =
        dir.write(QStringLiteral("script"), "open " + path.toUtf8() + "\nshow\n");

    // The tab is kept (as eight blanks, since the file loaded), Japanese stays as it is, the
    // unreadable byte shows as U+FFFD.
    const QByteArray shown = "騎士 ^[[31mred^[[0m        DEL^? nul^A \xEF\xBF\xBD end\n";
    const QByteArray show = onTerminal({QStringLiteral("show"), path});
    EXPECT_TRUE(show.contains("\n^[]0;title^G\n")) << show.toStdString();
    EXPECT_TRUE(show.contains("  " + shown)) << show.toStdString();
    const QByteArray batch = onTerminal({QStringLiteral("batch"), QStringLiteral("-")}, script);
    EXPECT_TRUE(batch.contains("\n^[]0;title^G\n")) << batch.toStdString();
    EXPECT_TRUE(batch.contains("  " + shown)) << batch.toStdString();
    for (const QByteArray& out : {show, batch})
        for (const char c : out)
            EXPECT_TRUE((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\n')
                << int(c);

    // Through a pipe the bytes are the entry's, in UTF-8.
    QProcess proc;
    proc.start(QStringLiteral(KESTRIN_CLI), {QStringLiteral("show"), path});
    proc.waitForFinished(30000);
    const QByteArray piped = proc.readAllStandardOutput();
    EXPECT_TRUE(piped.contains("\n\x1B]0;title\x07\n")) << piped.toStdString();
    EXPECT_TRUE(
        piped.contains("  騎士 \x1B[31mred\x1B[0m        DEL\x7F nul\x01 \xEF\xBF\xBD end\n"))
        << piped.toStdString();
}

// The C1 controls cannot come out of a code page 932 catalogue, but the writer shows them as
// "cat -v" does all the same.
TEST(TerminalEscapes, TheC1ControlsAreWrittenAsMetaCarets) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::FILE* terminal = ::fdopen(slave, "w");
    {
        kestrin::cli::Utf8Writer w(terminal);
        w.writeShown(QString(QChar(0x9B)) + QStringLiteral("2J") + QChar(0x80) + QChar(0x9F) +
                     QChar(0xA0) + QStringLiteral("あ"));
        w.endLine();
    }
    std::fclose(terminal);
    char buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    ::close(master);
    EXPECT_EQ(QByteArray(buf, n > 0 ? n : 0), "M-^[2JM-^@M-^_\xC2\xA0\xE3\x81\x82\r\n");
}

} // namespace
