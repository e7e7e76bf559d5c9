// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Cp932.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kestrin {

struct Program;

// The lines of one communication log held in memory, decoded from Shift-JIS one at a time.
// A line ends at CR LF, CR or LF.
class LogSource {
public:
    explicit LogSource(QByteArray bytes) : bytes_(std::move(bytes)) {
        p_ = bytes_.constData();
        end_ = p_ + bytes_.size();
    }

    // The next line without its line end; false at the end of the log. rawBytes receives the
    // line's length in Shift-JIS bytes. Every reader and the measurement of decoding alone
    // run this same code.
    bool next(QString& line, int64_t* rawBytes = nullptr);

    int64_t size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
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
