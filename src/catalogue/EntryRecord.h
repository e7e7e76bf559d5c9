// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"
#include "program/FormTable.h"
#include "program/NetTable.h"

#include <QByteArray>
#include <QStringView>

#include <array>
#include <string_view>
#include <vector>

namespace kestrin {

// An entry of a catalogue as a record of typed fields, for programs to read: the TSV and
// JSON that "kestrin-cli show" and "search" write. Everything here is a plain function of the
// texts and numbers it is given (no Program), so any thread may write records of its own
// windows into its own buffer.

// The fields, in the order they are written by default.
enum class RecordField : uint8_t {
    Path,       // the window's file; empty (null) for a search result never saved
    Caption,    // the window's caption
    Net,        // the net's name, as the caption shows it
    NetNumber,  // 1-10
    Row,        // the entry's position in its window, from 1
    Item,       // the catalogue's own entry number, as the import matches entries by it
    SourcePath, // a result entry's source file
    SourceRow,  // the row of its source entry there
    Id,         // the net table's columns, trimmed of blanks
    Date,       // YYYY-MM-DD when the column holds a real calendar date
    DateText,   // the column as written
    Size,       // the column's number, in the listing's unit
    SizeBytes,  // the same in bytes (ゆいNET lists kilobytes)
    SizeText,
    Count, // reference count
    CountText,
    FileName,
    DataName,
    Mark, // none, existing, new
    Line, // the whole entry, losslessly
};
inline constexpr int kRecordFieldCount = int(RecordField::Line) + 1;

// The field's name in a TSV header, a JSON object and --fields.
std::string_view recordFieldName(RecordField field);
// Whether the field says something of the window rather than of the entry (JSON writes it on
// the window object).
constexpr bool isWindowField(RecordField field) {
    return field <= RecordField::NetNumber;
}

// Every field, in the default order.
const std::vector<RecordField>& allRecordFields();
// A comma-separated list of field names, in the order given. A name that is not a field is a
// failure naming it.
Result<std::vector<RecordField>> parseRecordFields(QStringView list);

// The window a record belongs to.
struct RecordWindow {
    QStringView path; // empty: a search result that has no file
    QStringView caption;
    int netNumber = 0;                   // 0: no known net
    const NetDefinition* net = nullptr;  // its name and column table; null: no known net
    bool result = false;                 // a result window: each entry has the command prefix
    std::array<QStringView, 3> header{}; // the three header lines (JSON)

    // Filled by RecordWriter::appendWindowStart: the window's fields as written, and how many
    // bytes they take together.
    std::array<QByteArray, 4> written;
    qsizetype writtenSize = 0;
    QByteArray writtenRow; // TSV: the four, tab-separated, as a row of every field begins
};

// One entry of it.
struct RecordEntry {
    QStringView text; // as the program holds it (a result entry with its command prefix)
    int row = 0;
    MarkState mark = MarkState::Unmarked;
    QStringView sourcePath; // a result entry's source, when it still links to one
    int sourceRow = 0;      // 0: none
};

// Writes records in one format with one list of fields. The writer itself never changes, so
// one may serve many threads; each appends to its own buffer, and what they append joins in
// order into the document.
//
// A document: appendDocumentStart, then per window appendWindowStart, appendEntry for each
// entry, appendWindowEnd; then appendDocumentEnd.
//
// TSV: a header row naming the fields, then one row per entry (the window's fields repeated on
// each row). A value is written with a backslash as \\, a tab as \t, a line feed as \n, a
// carriage return as \r and any other control character as \xNN; nothing else is escaped, and
// a number or a missing value is written as it reads (an empty field for a missing one).
//
// JSON: {"format":"kestrin-catalogue","version":2,"windows":[...]}, each window an object
// with path, caption, net, net_number, header and entries, one object per entry with the
// fields that are not window fields (and the window fields too when the list names them).
// Numbers are JSON numbers, a missing value is null; every control character is escaped.
//
// A byte the catalogue's code page could not read is U+FFFD in every field except line,
// where it is \xNN; there a literal backslash is \\, so that line reads back to the entry's
// bytes exactly in both formats.
class RecordWriter {
public:
    enum class Format { Tsv, Json };

    explicit RecordWriter(Format format, std::vector<RecordField> fields = allRecordFields());

    Format format() const { return format_; }
    const std::vector<RecordField>& fields() const { return fields_; }

    void appendDocumentStart(QByteArray& out) const;
    // wroteWindow: whether any window was written.
    void appendDocumentEnd(QByteArray& out, bool wroteWindow) const;
    // firstWindow: no window of the document was written before it.
    void appendWindowStart(QByteArray& out, RecordWindow& window, bool firstWindow) const;
    void appendWindowEnd(QByteArray& out, const RecordWindow& window) const;
    // firstEntry: no entry of the window was written before it.
    void appendEntry(QByteArray& out, const RecordWindow& window, const RecordEntry& entry,
                     bool firstEntry) const;

private:
    Format format_;
    std::vector<RecordField> fields_;
    std::vector<RecordField> entryFields_; // what JSON writes on each entry object
    bool defaultFields_ = false;           // every field in the default order
};

// The two-digit-year date of a listing ("96/11/28", "96-11-27") as "YYYY-MM-DD", the year
// windowed by windowedYear; empty unless the text is a real calendar date.
QString isoDate(QStringView column);

} // namespace kestrin
