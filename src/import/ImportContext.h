// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kestrin {

class DeletionFile;

// The three counts an import reports, raised by the merge and never lowered; refused counts
// the entry lines that could not be added because their data file already held 10000
// entries.
struct ImportCounters {
    int64_t added = 0;
    int64_t updated = 0;
    int64_t deleted = 0;
    int64_t refused = 0;
    // The import stopped before its end: its deletion file could not be opened (nothing was
    // imported) or a record could not be written (nothing after it was merged).
    bool stopped = false;
    // It stopped because the memory for a log ran out (said with the log's name).
    bool outOfMemory = false;

    int64_t total() const { return added + updated + deleted; }
};

// Where an import into a whole archive finds the data file of a library that is not open, and
// makes room for one (kestrin-cli import --data-dir): the archive keeps more catalogues than
// the form table holds.
struct ImportShelf {
    // The data slot a catalogue of the library was just opened in, or 0 when it has none.
    std::function<int(int net, const QString& key)> open;
    // Saves and closes a data slot the import has finished with; false when none could go.
    std::function<bool()> makeRoom;
};

// What the driver and the readers share for one import command.
struct ImportContext {
    QString logFolder;                // folder of the log being read, ends in "/"
    QString logName;                  // the log's file name, without folder
    DeletionFile* deletion = nullptr; // the day's deletion file
    int savedForm = 0;                // CurrentForm before the command
    ImportCounters counters;
    QString pendingError;               // the last failure, shown once at the end
    const ImportShelf* shelf = nullptr; // an archive beyond the open data files
    // Set when a deletion record could not be written: from then on nothing is merged and no
    // target is chosen, so that no marked entry goes without its record.
    bool stopped = false;

    QString logPath() const { return logFolder + logName; }

    // The entry numbers of a data slot for the single-line merge, which looks a number up
    // anywhere in the slot: read once per entry and kept in step by that merge, so that it
    // never parses a stored entry twice. The listing merge reads the number at its cursor
    // instead and marks the table to be rebuilt (net -1).
    struct EntryNumbers {
        int net = -1;
        bool descending = true; // every number is at most the one above it
        std::vector<double> numbers;
    };
    std::array<EntryNumbers, 51> entryNumbers;

    // The last Command the choice of a target found to name a key, and the key. Both strings
    // are held, so their texts stay where they are and unchanged (a change to a shared string
    // copies it first): a Command and key that are still those very texts name each other
    // without being compared again, as on every entry line of a library.
    struct KeyMatch {
        int net = 0;
        QString command;
        QString key;
        bool holds(const QString& c, const QString& k) const {
            return sameText(command, c) && sameText(key, k);
        }
        static bool sameText(const QString& held, const QString& s) {
            // Only strings that own their text: one made over raw data may change under it.
            return held.constData() == s.constData() && held.size() == s.size() &&
                   held.data_ptr().isMutable();
        }
    } lastKeyMatch;
};

} // namespace kestrin
