// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <vector>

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

// One command of a batch script: its name, a synopsis for the help text, and the handler
// that gets the words after the name.
struct BatchVerb {
    const char* name;
    const char* synopsis; // "open FILE...", shown by --help
    const char* meaning;  // one line for --help
    void (*run)(BatchSession& session, const QStringList& args);
};

// The table of verbs. A source file of cli/ adds its verbs with one registration at
// namespace scope:
//
//     const BatchVerbRegistration kMarkVerbs{
//         {"mark", "mark WINDOW|all FROM TO", "マーク変更", runMark},
//     };
//
// A name may be registered once; the help text lists the verbs in registration order.
class BatchVerbRegistration {
public:
    BatchVerbRegistration(std::initializer_list<BatchVerb> verbs);
};

// The verb of that name, nullptr when there is none.
const BatchVerb* findBatchVerb(QStringView name);
const std::vector<BatchVerb>& batchVerbs();

} // namespace kestrin::cli
