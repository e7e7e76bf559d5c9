// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/ImportContext.h"
#include "text/Encoding.h"

#include <QDate>
#include <QStringList>

namespace kestrin {

struct Program;

// "データ追加＆更新(&A)": asks for communication logs and merges them into the data files.
void LogImportCommand(Program& p);
// The same handler under its own name.
inline void ImportLogFiles(Program& p) {
    LogImportCommand(p);
}

// The import itself, after the logs were chosen: every log in order through DetectNet and its
// reader, with one deletion file for the day in the program's folder; then the new and changed
// slots get their windows and captions, the counters are refreshed and the summary is shown.
// Without the day's deletion file nothing is imported (the error alone is shown); a record
// that cannot be written stops the merge there, and what was merged stays in memory. Either
// sets stopped in the counts returned.
// Each log is read in the encoding given (Auto: the one its bytes show); the summary gains a
// line naming the logs read in another encoding or with bytes that are no character of it.
ImportCounters ImportLogs(Program& p, const QStringList& logPaths,
                          const QDate& today = QDate::currentDate());
ImportCounters ImportLogs(Program& p, const QStringList& logPaths, TextEncoding encoding,
                          const QDate& today = QDate::currentDate());
// The same, where a library without an open data file is looked for on the shelf first.
ImportCounters ImportLogs(Program& p, const QStringList& logPaths, TextEncoding encoding,
                          const ImportShelf& shelf, const QDate& today = QDate::currentDate());

// The summary message for the counts, or the no-change message.
QString importSummaryText(const ImportCounters& counters);

// The message of the refused entry lines (a data file already held 10000 entries).
QString importRefusedText(int64_t refused);

} // namespace kestrin
