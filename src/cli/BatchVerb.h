// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace kestrin::cli {

class BatchSession;

// Thrown by a verb for a line it cannot carry out as written (a bad word, a window that is
// not open): the script stops with "line N: <reason>" on stderr and exit status 2. A verb
// checks all its words before it changes anything, so a refused line leaves no trace. It is
// never thrown from inside the core (a question, a dialog): a stop there is the session's
// stopReason().
struct BatchError {
    QString reason;
};

// One command of a batch script: its name, a synopsis for the help text, how many words it
// takes after its name, and the handler that gets them. A line with too few or too many
// words stops the script with "usage: SYNOPSIS" before the handler runs.
struct BatchVerb {
    const char* name;
    const char* synopsis; // "open FILE...", shown by --help
    const char* meaning;  // one line for --help
    int minWords;
    int maxWords; // -1: any number
    void (*run)(BatchSession& session, const QStringList& args);
};

// Every verb, in the order the help text lists them (src/cli/BatchVerb.cpp). A new verb is a
// row there and its handler beside the verbs of its subject.
std::span<const BatchVerb> batchVerbs();
// The verb of that name, nullptr when there is none.
const BatchVerb* findBatchVerb(QStringView name);
// Throws the verb's usage when the line has too few or too many words for it.
void checkWords(const BatchVerb& verb, const QStringList& args);

// The handlers, in the files of their subjects: files and answers (FileVerbs.cpp), marks,
// download lists and conversions (MarkVerbs.cpp), settings (PrefsVerbs.cpp), printing
// (PrintVerbs.cpp) and the search (SearchVerbs.cpp).
void verbOpen(BatchSession& s, const QStringList& args);
void verbAnswer(BatchSession& s, const QStringList& args);
void verbKey(BatchSession& s, const QStringList& args);
void verbImport(BatchSession& s, const QStringList& args);
void verbToggle(BatchSession& s, const QStringList& args);
void verbSave(BatchSession& s, const QStringList& args);
void verbSaveAs(BatchSession& s, const QStringList& args);
void verbSaveAll(BatchSession& s, const QStringList& args);
void verbClose(BatchSession& s, const QStringList& args);
void verbCloseAll(BatchSession& s, const QStringList& args);
void verbShow(BatchSession& s, const QStringList& args);
void verbMark(BatchSession& s, const QStringList& args);
void verbDownlist(BatchSession& s, const QStringList& args);
void verbConvertYui(BatchSession& s, const QStringList& args);
void verbConvertPack(BatchSession& s, const QStringList& args);
void verbSet(BatchSession& s, const QStringList& args);
void verbNet(BatchSession& s, const QStringList& args);
void verbPrint(BatchSession& s, const QStringList& args);
void verbSearch(BatchSession& s, const QStringList& args);

} // namespace kestrin::cli
