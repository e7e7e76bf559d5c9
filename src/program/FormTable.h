// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/EntryList.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kestrin {

// The mark of a data-file entry. Only "marked or not" is stored in a file: a marked line
// loads as ExistingMark; NewMark is what the user marked since.
enum class MarkState : uint8_t { Unmarked = 0, ExistingMark = 1, NewMark = 2 };

// Where a result entry was copied from: a data slot's form number and entry index; 0 = none.
struct SourceLink {
    int16_t form = 0;
    int16_t index = 0;
};

// One slot of the form table: an open data file (forms 1..50) or a search result (-25..-1),
// with the view state of the catalogue window that shows it. In use exactly while its caption
// is non-empty.
struct FormSlot {
    int form = 0;
    QString caption; // without the change marker
    QString path;    // empty for a result; "*" + proposed name for a file never saved
    int topEntry = 1;
    EntryList entries;             // entry i (1-based) is entries[i - 1]
    GapVector<MarkState> marks;    // data slots only, parallel to entries
    std::vector<SourceLink> links; // result slots only, parallel to entries
    int newMarks = 0;
    int existingMarks = 0;
    int net = 0;
    QString Command; // data slots only
    QString Msg1;
    QString Msg2;
    // Result slots only: the column caption of the net as it was when the window opened; a
    // later change of the net's definition leaves the window's header as it was.
    QString columnCaption;
    int caretRow = 0;
    // The window caption's leading "*": the slot has unsaved changes.
    bool changed = false;
    // The file this slot was loaded from when loading stopped at the entry limit; empty when
    // it was loaded whole. Saving over that file would lose the entries that were not read.
    QString cutFrom;
    // View state of the catalogue window, set by the window as it is resized and scrolled.
    int visibleRows = 55; // whole rows that fit, 1..55
    int hScrollValue = 0; // twips the panel is moved left
    int hScrollMax = 0;   // twips

    bool inUse() const { return !caption.isEmpty(); }
    bool isData() const { return form >= 1; }
    bool isResult() const { return form <= -1; }
    int entryCount() const { return int(entries.size()); }
    // Entry i as a string that shares its text (no copy) and keeps it after the slot changes.
    QString entry(int i) const { return entries[size_t(i - 1)]; }
    // Entry i as a view of its text, valid until the slot's entries next change.
    QStringView entryView(int i) const { return entries.view(size_t(i - 1)); }
    MarkState mark(int i) const { return isData() ? marks[size_t(i - 1)] : MarkState::Unmarked; }
    int caretEntry() const { return topEntry + caretRow; }
    // The caption the window shows: "*" in front while there are unsaved changes.
    QString windowCaption() const { return changed ? u'*' + caption : caption; }
};

// Slot 0: sums over all data slots. 64-bit: 50 full files pass any 16-bit limit.
struct TotalsSlot {
    int64_t entryCount = 0;
    int64_t newMarks = 0;
    int64_t existingMarks = 0;
};

// The 76 slots, numbered -25 to 50, and the counters that follow them. Every change of a data
// slot's entries or marks goes through here, so the totals always equal the sums.
class FormTable {
public:
    static constexpr int kMaxData = 50;
    static constexpr int kMaxResults = 25;
    static constexpr int kMaxEntries = 10000;
    static constexpr int64_t kMostEntries = int64_t(kMaxData) * kMaxEntries; // every data slot full
    static constexpr int kResultPrefix = 16; // a result entry's command prefix

    FormTable();

    FormSlot& operator[](int form) { return slots_[size_t(form + kMaxResults)]; }
    const FormSlot& operator[](int form) const { return slots_[size_t(form + kMaxResults)]; }
    static bool validForm(int form) {
        return form >= -kMaxResults && form <= kMaxData && form != 0;
    }

    TotalsSlot& totals() { return totals_; }
    const TotalsSlot& totals() const { return totals_; }

    int OpenDataCount = 0;   // 0..50, raised when a window opens, lowered when it closes
    int OpenResultCount = 0; // 0..25

    // The lowest free form number of each kind, 0 when all are in use.
    int freeDataSlot() const;
    int freeResultSlot() const;

    // Changes the mark of entry i of data slot form, keeping the counters of the slot and the
    // totals in step, and marks the slot changed.
    void changeMark(int form, int i, MarkState to);

    // Entry changes of a data slot (or, without marks, a result slot); each keeps entryCount,
    // the mark counters and the totals in step. They do not mark the slot changed.
    void appendEntry(int form, QString text, MarkState mark = MarkState::Unmarked,
                     SourceLink link = {});
    // While a file is read: appends a line of the block the slot's entries adopted.
    void appendEntryFromBlock(int form, QStringView line, MarkState mark);
    void insertEntry(int form, int i, QString text, MarkState mark = MarkState::Unmarked);
    void removeEntry(int form, int i);
    void replaceEntry(int form, int i, QString text, MarkState mark);

    // Empties a slot (entries, counters subtracted from the totals, texts, net) and makes it
    // free. Does not touch OpenDataCount/OpenResultCount.
    void freeSlot(int form);

    // Resets the entries and library information of a slot being loaded, keeping it free or
    // in use as it is.
    void resetForLoad(int form);

    // A result entry's link is valid while it names a data slot whose entry at that index still
    // has exactly the result entry's text from its 17th character on.
    bool linkValid(int resultForm, int i) const;
    // The mark a row shows: its own for a data slot, its source's for a valid result link.
    MarkState shownMark(int form, int i) const;

    // Reverses the order of all entries (and their marks) of a slot.
    void reverseEntries(int form);

private:
    void countMark(FormSlot& s, MarkState m, int delta);
    void countAppended(FormSlot& s, MarkState mark, SourceLink link);

    std::vector<FormSlot> slots_;
    TotalsSlot totals_;
};

} // namespace kestrin
