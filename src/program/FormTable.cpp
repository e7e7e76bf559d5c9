// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/FormTable.h"

#include <algorithm>

namespace kestrin {

// Holds the data slots 1 to kMaxData and the result slots -1 to -kMaxResults, and keeps the mark
// counts and totals_ in step with their entries. A data slot has a mark beside each entry and
// other slots have a source link, so adding or removing an entry changes both lists at the same
// index. Mark changes pass through countMark(), and resetForLoad() takes a slot's share out of the
// totals. shownMark() follows a result's link back to the data slot, once linkValid() has
// confirmed it.
FormTable::FormTable() : slots_(size_t(kMaxData + kMaxResults + 1)) {
    for (int f = -kMaxResults; f <= kMaxData; ++f)
        (*this)[f].form = f;
}

int FormTable::freeDataSlot() const {
    for (int f = 1; f <= kMaxData; ++f)
        if (!(*this)[f].inUse())
            return f;
    return 0;
}

// Searches from -kMaxResults up to -1; 0 means no free slot, as it does for data slots, since
// neither search reaches 0.
int FormTable::freeResultSlot() const {
    for (int f = -kMaxResults; f <= -1; ++f)
        if (!(*this)[f].inUse())
            return f;
    return 0;
}

void FormTable::countMark(FormSlot& s, MarkState m, int delta) {
    if (!s.isData())
        return;
    // Unmarked entries are counted nowhere. To change a mark, callers take the old state out with
    // -1 and put the new one in with +1.
    if (m == MarkState::NewMark) {
        s.newMarks += delta;
        totals_.newMarks += delta;
    } else if (m == MarkState::ExistingMark) {
        s.existingMarks += delta;
        totals_.existingMarks += delta;
    }
}

void FormTable::changeMark(int form, int i, MarkState to) {
    FormSlot& s = (*this)[form];
    if (!s.isData() || i < 1 || i > s.entryCount())
        return;
    MarkState& m = s.marks[size_t(i - 1)];
    countMark(s, m, -1);
    m = to;
    countMark(s, m, +1);
    // Appending, inserting, removing, replacing and reversing entries leave this flag as it is.
    s.changed = true;
}

void FormTable::countAppended(FormSlot& s, MarkState mark, SourceLink link) {
    if (s.isData()) {
        s.marks.push_back(mark);
        countMark(s, mark, +1);
        ++totals_.entryCount;
    } else {
        s.links.push_back(link);
    }
}

void FormTable::appendEntry(int form, QString text, MarkState mark, SourceLink link) {
    FormSlot& s = (*this)[form];
    s.entries.push_back(std::move(text));
    countAppended(s, mark, link);
}

void FormTable::appendEntryFromBlock(int form, QStringView line, MarkState mark) {
    FormSlot& s = (*this)[form];
    s.entries.appendFromBlock(line);
    countAppended(s, mark, {});
}

void FormTable::insertEntry(int form, int i, QString text, MarkState mark) {
    FormSlot& s = (*this)[form];
    // On five entries, 0 becomes 1 and 9 becomes 6, which appends.
    i = std::clamp(i, 1, s.entryCount() + 1);
    s.entries.insert(size_t(i - 1), std::move(text));
    if (s.isData()) {
        s.marks.insert(size_t(i - 1), mark);
        countMark(s, mark, +1);
        ++totals_.entryCount;
    } else {
        s.links.insert(s.links.begin() + (i - 1), SourceLink{});
    }
}

void FormTable::removeEntry(int form, int i) {
    FormSlot& s = (*this)[form];
    if (i < 1 || i > s.entryCount())
        return;
    s.entries.erase(size_t(i - 1));
    if (s.isData()) {
        // The mark has to be uncounted while it is still in s.marks; the entry itself is already
        // gone.
        countMark(s, s.marks[size_t(i - 1)], -1);
        s.marks.erase(size_t(i - 1));
        --totals_.entryCount;
    } else {
        s.links.erase(s.links.begin() + (i - 1));
    }
}

void FormTable::replaceEntry(int form, int i, QString text, MarkState mark) {
    FormSlot& s = (*this)[form];
    if (i < 1 || i > s.entryCount())
        return;
    // In a result slot the old link stays; linkValid() accepts it as long as the new text still
    // matches the source.
    s.entries.replace(size_t(i - 1), std::move(text));
    if (s.isData()) {
        MarkState& m = s.marks[size_t(i - 1)];
        countMark(s, m, -1);
        m = mark;
        countMark(s, m, +1);
    }
}

void FormTable::resetForLoad(int form) {
    FormSlot& s = (*this)[form];
    if (s.isData()) {
        // Taken from the totals first, because clearing the slot wipes the counts this needs.
        totals_.entryCount -= s.entryCount();
        totals_.newMarks -= s.newMarks;
        totals_.existingMarks -= s.existingMarks;
    }
    s.entries.clear();
    s.marks.clear();
    s.links.clear();
    s.newMarks = 0;
    s.existingMarks = 0;
    s.net = 0;
    s.Msg1.clear();
    s.Msg2.clear();
    s.columnCaption.clear();
    s.Command.clear();
    s.cutFrom.clear();
}

void FormTable::freeSlot(int form) {
    resetForLoad(form);
    FormSlot& s = (*this)[form];
    s.entries.shrink_to_fit();
    s.marks.shrink_to_fit();
    s.links.shrink_to_fit();
    s.topEntry = 1;
    s.caretRow = 0;
    s.path.clear();
    s.caption.clear();
    s.changed = false;
    s.visibleRows = 55;
    s.hScrollValue = 0;
    s.hScrollMax = 0;
}

bool FormTable::linkValid(int resultForm, int i) const {
    const FormSlot& r = (*this)[resultForm];
    if (!r.isResult() || i < 1 || i > r.entryCount())
        return false;
    const SourceLink& l = r.links[size_t(i - 1)];
    if (l.form < 1 || l.form > kMaxData)
        return false;
    const FormSlot& src = (*this)[l.form];
    if (l.index < 1 || l.index > src.entryCount())
        return false;
    // Indexes in the source shift when entries are inserted or removed there, so the text decides.
    // An entry shorter than the prefix compares as empty text.
    const QStringView e = r.entryView(i);
    return e.mid(std::min<qsizetype>(kResultPrefix, e.size())) == src.entryView(l.index);
}

MarkState FormTable::shownMark(int form, int i) const {
    const FormSlot& s = (*this)[form];
    if (s.isData())
        return (i >= 1 && i <= s.entryCount()) ? s.mark(i) : MarkState::Unmarked;
    if (!linkValid(form, i))
        return MarkState::Unmarked;
    const SourceLink& l = s.links[size_t(i - 1)];
    // Read from the data slot at each call, so a result window follows later mark changes.
    return (*this)[l.form].mark(l.index);
}

void FormTable::reverseEntries(int form) {
    FormSlot& s = (*this)[form];
    s.entries.reverse();
    s.marks.reverse();
    std::reverse(s.links.begin(), s.links.end());
}

} // namespace kestrin
