// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace kestrin {
struct Program;
} // namespace kestrin

namespace kestrin::cli {

// What "show" and "search" print their windows as: the column-aligned text of the window, or
// one row or object per entry with its fields cut by its net's column table.
enum class OutputFormat { Text, Tsv, Json };

// Takes every "--format WORD" (or "--format=WORD") out of args, up to a "--", and gives the
// format the last one names (Text when none does). A word other than text, tsv and json, or a
// missing word, is a failure that says so.
Result<OutputFormat> takeFormatOption(QStringList& args);

// Writes windows in TSV or JSON to a stream, as UTF-8.
//
// Every entry has the same fields: its window's path (empty for a result window) and caption,
// its number in the window, for a result entry the data file it was found in and its number
// there (empty otherwise), the six fields cut by its net's column table and trimmed, its mark
// (none, existing, new) and its whole line.
//
// TSV: one header line naming the fields, then one line per entry. A tab, line feed or
// carriage return inside a value is written as \t, \n or \r.
//
// JSON: one array of windows for the whole run, each with its path, caption, net, three
// header lines and its entries as objects; an empty value of path and the source fields is
// null. A byte the file's code page could not read shows as U+FFFD, except in "line", where
// it stays as \xNN so that nothing is hidden.
class StructuredOutput {
public:
    StructuredOutput(std::FILE* out, OutputFormat format);
    StructuredOutput(const StructuredOutput&) = delete;
    StructuredOutput& operator=(const StructuredOutput&) = delete;
    ~StructuredOutput();

    // Writes one open window (a data or result slot).
    void add(const Program& p, int form);
    // Ends the document (the JSON array's bracket) and flushes. Safe to call twice.
    void finish();

    // The value as a TSV field; appended to out as a JSON string (with its quotes).
    static QByteArray tsvField(const QString& value);
    static void appendJson(QByteArray& out, const QString& value);
    // The entry's line with every unreadable byte as \xNN.
    static QString lineWithEscapes(const QString& line);

private:
    void begin();
    void flushIfFull();

    std::FILE* out_;
    OutputFormat format_;
    bool begun_ = false;
    bool finished_ = false;
    int windows_ = 0;
    QByteArray buffer_;
};

} // namespace kestrin::cli
