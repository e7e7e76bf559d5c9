// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdio>
#include <memory>
#include <string_view>

namespace kestrin::cli {

// Text for a stream in UTF-8, encoded straight from the program's UTF-16 into one buffer that
// goes out in large writes. Placeholders of undecodable bytes become U+FFFD, as toOutputUtf8
// writes them. On a terminal every line goes out as it ends; elsewhere the buffer goes out when
// it is full, on flush() and when the writer ends. The first write the system refuses is kept
// (error()); nothing more is written after it.
class Utf8Writer {
public:
    explicit Utf8Writer(std::FILE* file);
    ~Utf8Writer();
    Utf8Writer(const Utf8Writer&) = delete;
    Utf8Writer& operator=(const Utf8Writer&) = delete;

    std::FILE* file() const { return file_; }
    bool terminal() const { return terminal_; }

    void write(QStringView text);
    void write(std::string_view utf8);
    // Bytes that are already UTF-8, in a block too large to copy into the buffer.
    void writeBytes(std::string_view utf8);
    // Text that came from a catalogue or a log, which may hold anything: on a terminal, its
    // control characters (C0 but tab, DEL, C1) are written in caret notation, as "cat -v"
    // shows them ("^[" for ESC, "^?" for DEL, "M-^[" for U+009B), so that they cannot drive
    // the terminal; elsewhere it is written as it is.
    void writeShown(QStringView text);
    // The text with every CR LF and every lone CR written as a line feed.
    void writeLines(QStringView text);
    // A line feed.
    void endLine();
    void line(QStringView text) {
        write(text);
        endLine();
    }

    // What is buffered goes to the stream, and the stream to the system.
    void flush();

    // The errno of the first write or flush the system refused; 0 while none was.
    int error() const { return error_; }

private:
    void drain();
    char* room(size_t bytes) {
        if (size_t(end_ - at_) < bytes)
            drain();
        return at_;
    }

    void fail();

    std::FILE* file_;
    bool terminal_;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_;
    char* at_;
    char* end_;
};

// Appends the text in UTF-8 to out, exactly as a Utf8Writer writes it.
void appendUtf8(QByteArray& out, QStringView text);
// Appends text that came from a catalogue as writeShown writes it on a terminal (terminal) or
// elsewhere.
void appendShownUtf8(QByteArray& out, QStringView text, bool terminal);

// The one writer of standard output. Whatever goes to standard error goes through
// writeError(), which flushes it first, so that a terminal, or one file given both streams,
// shows the two in the order they were written.
Utf8Writer& standardOutput();
void writeError(std::string_view utf8);

// Flushes standard output and gives the status the command ends with: when the output could
// not be written, "kestrin-cli: cannot write the output: <reason>" goes to standard error and
// a status of 0 becomes 1. (A closed pipe ends the process at once, unless SIGPIPE is
// ignored: then the write fails with its reason like any other.)
int finishOutput(int status);

// Ends the process with finishOutput(status) once standard output and standard error are
// flushed, without tearing down what the run left in memory: every file the run wrote is
// closed by then, and freeing half a million entries one by one only costs time.
[[noreturn]] void exitNow(int status);

} // namespace kestrin::cli
