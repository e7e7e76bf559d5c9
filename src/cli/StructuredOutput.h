// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "program/FormTable.h"

#include <array>

namespace kestrin {
struct Program;
class NetTable;
} // namespace kestrin

namespace kestrin::cli {

// What "show" and "search" print their windows as: the column-aligned text of the window, or
// one row or object per entry with its fields cut by its net's column table.
enum class OutputFormat { Text, Tsv, Json };

// Takes every "--format WORD" (or "--format=WORD") out of args, up to a "--", and gives the
// format the last one names (Text when none does). A word other than text, tsv and json, or a
// missing word, is a failure that says so.
Result<OutputFormat> takeFormatOption(QStringList& args);

// A window as the structured formats write it, without the form table: the archive commands
// write catalogues they never open in one.
struct WindowRecord {
    QString path; // empty for a result window
    QString caption;
    QString net;
    std::array<QString, 3> header;
};

// One entry of a window as the structured formats write it.
struct EntryRecord {
    int number = 0;
    QString source; // a result entry's data file, empty otherwise
    int sourceNumber = 0;
    std::array<QString, 6> fields; // id, date, size, count, file_name, data_name
    MarkState mark = MarkState::Unmarked;
    QStringView line;
};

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

    // The pieces of the two formats, which add() puts together for an open window. The TSV
    // header line; the path and caption fields that start each line of a window; one entry's
    // line. The JSON window up to its first entry; an entry (first: the window's first); the
    // window's end.
    static void appendTsvHeader(QByteArray& out);
    static QByteArray tsvHead(const WindowRecord& window);
    static void appendTsvEntry(QByteArray& out, const QByteArray& head, const EntryRecord& entry);
    static void appendJsonWindowStart(QByteArray& out, const WindowRecord& window);
    static void appendJsonEntry(QByteArray& out, const EntryRecord& entry, bool first);
    static void appendJsonWindowEnd(QByteArray& out);
    // The six fields of an entry of the net (offset 16 for a result entry's command prefix),
    // cut by its column table and trimmed; empty for an unknown net.
    static void cutFields(const NetTable& nets, int net, QStringView entry, int offset,
                          std::array<QString, 6>& fields);

    // The value as a TSV field; appended to out as a JSON string (with its quotes).
    static QByteArray tsvField(const QString& value);
    static void appendJson(QByteArray& out, const QString& value);
    // The entry's line with every unreadable byte as \xNN.
    static QString lineWithEscapes(QStringView line);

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
