// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Encoding.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kestrin {

struct Program;

// The lines of one communication log held in memory, as its bytes, each decoded when it is
// read: from Shift-JIS, or straight from the encoding the log was recognised in (text/
// Encoding), so that no copy of the log in another form is ever made. A line ends at CR LF, CR
// or LF. A copy reads the same log again from where the original stood.
class LogSource {
public:
    // The log's bytes in the encoding given; Auto: the one they show, recognised here once.
    explicit LogSource(QByteArray bytes, TextEncoding encoding = TextEncoding::Cp932);

    // The next line without its line end; false at the end of the log. rawBytes receives the
    // line's length in the log's bytes. Every reader and the measurement of decoding alone
    // run this same code.
    bool next(QString& line, int64_t* rawBytes = nullptr);
    // The next line of at least minBytes bytes; those before it are passed over without being
    // decoded where no state carries from one line to the next.
    bool nextOfAtLeast(QString& line, int64_t minBytes);
    // Reads the rest of the log without giving it out, so that the counts below cover it all.
    void finish();

    // The log's length in its own bytes, which the gauges count.
    int64_t size() const { return bytes_.size(); }
    TextEncoding encoding() const { return decoder_.encoding(); }
    // What the lines read so far held: characters CP932 has no code for (given as "?"), and
    // bytes that are no character of the encoding (given as "?", or as placeholders in
    // Shift-JIS).
    int64_t unmapped() const { return decoder_.unmapped(); }
    int64_t unreadable() const { return decoder_.unreadable(); }

private:
    void pass(const char* lineEnd);

    QByteArray bytes_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    TextDecoder decoder_;
};

// The status bar gauge of a reader: bytes read over the log's length, passed on only when the
// whole percentage changes.
class ReadProgress {
public:
    ReadProgress(Program& p, int64_t total);
    // Called for every line: the percentage is worked out only once the bytes read reach
    // the next whole percent.
    void add(int64_t bytes) {
        done_ += bytes;
        if (bytes < 0 || done_ >= next_)
            recount();
    }
    void end();

private:
    void recount();

    Program& p_;
    int64_t total_;
    int64_t done_ = 0;
    int last_ = -1;
    // The least count of bytes whose percentage differs from last_ (the percentage never
    // falls as the count grows); the lowest value until the first line is counted.
    int64_t next_ = INT64_MIN;
};

} // namespace kestrin
