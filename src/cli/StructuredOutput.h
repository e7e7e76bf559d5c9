// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/EntryRecord.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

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

// Takes every "--fields LIST" (or "--fields=LIST") out of args, up to a "--", and gives the
// fields the last one names, in its order (empty when none does: every field). An unknown
// name, an empty list or a missing LIST is a failure that says so.
Result<std::vector<RecordField>> takeFieldsOption(QStringList& args);

// Writes open windows to standard output in TSV or JSON, each entry as a record of its fields
// (RecordWriter, src/catalogue/EntryRecord.h).
class StructuredOutput {
public:
    StructuredOutput(OutputFormat format, std::vector<RecordField> fields = {});
    StructuredOutput(const StructuredOutput&) = delete;
    StructuredOutput& operator=(const StructuredOutput&) = delete;
    ~StructuredOutput();

    // Writes one open window (a data or result slot).
    void add(const Program& p, int form);
    // Ends the document and hands it to standard output. Safe to call twice.
    void finish();

private:
    void begin();
    void flushIfFull();

    OutputFormat format_;
    RecordWriter writer_;
    bool begun_ = false;
    bool finished_ = false;
    int windows_ = 0;
    QByteArray buffer_;
};

} // namespace kestrin::cli
