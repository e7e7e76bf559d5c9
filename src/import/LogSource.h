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
    // line's length in Shift-JIS bytes.
    bool next(QString& line, int64_t* rawBytes = nullptr) {
        if (p_ >= end_)
            return false;
        const char* q = p_;
        while (q < end_ && *q != '\r' && *q != '\n')
            ++q;
        line = cp932::decode(std::string_view(p_, size_t(q - p_)));
        if (rawBytes)
            *rawBytes = q - p_;
        if (q < end_ && *q == '\r' && q + 1 < end_ && q[1] == '\n')
            q += 2;
        else if (q < end_)
            ++q;
        p_ = q;
        return true;
    }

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
    void add(int64_t bytes);
    void end();

private:
    Program& p_;
    int64_t total_;
    int64_t done_ = 0;
    int last_ = -1;
};

} // namespace kestrin
