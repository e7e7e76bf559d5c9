// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/Merge.h"

#include "frame/Sounds.h"
#include "import/DeletionFile.h"
#include "import/ImportText.h"
#include "program/Messages.h"
#include "program/Program.h"

#include <algorithm>

namespace kestrin {

using namespace logtext;

namespace {

// Identity fields (two ranges, the second running to the end) and count field of the nets
// that update entries.
struct MergeFields {
    int idStart, idLength, idRestStart, countStart, countLength;
};

const MergeFields* mergeFields(int net) {
    static const MergeFields nifty{7, 25, 38, 33, 4};
    static const MergeFields pcvan{6, 38, 53, 45, 7};
    static const MergeFields yui{5, 16, 27, 22, 4};
    switch (net) {
    case NetTable::PcVan:
        return &pcvan;
    case NetTable::YuiNet:
        return &yui;
    case NetTable::TokyoBbs:
        return nullptr;
    default:
        return &nifty;
    }
}

bool sameIdentity(const MergeFields& f, QStringView a, QStringView b) {
    return cols(a, f.idStart, f.idLength) == cols(b, f.idStart, f.idLength) &&
           colsToEnd(a, f.idRestStart) == colsToEnd(b, f.idRestStart);
}

bool countGrew(const MergeFields& f, QStringView line, QStringView entry) {
    return numeric(cols(line, f.countStart, f.countLength)) >
           numeric(cols(entry, f.countStart, f.countLength));
}

// The entry numbers of a form, rebuilt when the form is met for the first time in this
// import (or was changed behind the merge's back).
ImportContext::EntryNumbers& numbersOf(Program& p, ImportContext& ctx, int form) {
    ImportContext::EntryNumbers& c = ctx.entryNumbers[size_t(form)];
    const FormSlot& s = p.forms[form];
    if (c.net != s.net || c.numbers.size() != s.entries.size()) {
        c.net = s.net;
        c.numbers.clear();
        c.numbers.reserve(s.entries.size());
        c.descending = true;
        for (int i = 1; i <= s.entryCount(); ++i) {
            const double n = libraryEntryNumber(s.net, s.entryView(i));
            if (!c.numbers.empty() && c.numbers.back() < n)
                c.descending = false;
            c.numbers.push_back(n);
        }
    }
    return c;
}

bool validDataForm(const Program& p, int form) {
    return form >= 1 && form <= FormTable::kMaxData && p.forms[form].inUse();
}

// The three changes of a form's entries. Each keeps the number cache, the counters and the
// change marker in step.

// c is the form's number table, null for the listing merge (which reads the numbers from the
// entries and leaves the table to be rebuilt).
bool insertAt(Program& p, ImportContext& ctx, ImportContext::EntryNumbers* c, int form, int pos,
              const QString& line, double n) {
    if (p.forms[form].entryCount() >= FormTable::kMaxEntries) {
        ++ctx.counters.refused;
        return false;
    }
    p.forms.insertEntry(form, pos, line, MarkState::Unmarked);
    if (c) {
        c->numbers.insert(c->numbers.begin() + (pos - 1), n);
        if (c->descending && ((pos > 1 && c->numbers[size_t(pos - 2)] < n) ||
                              (size_t(pos) < c->numbers.size() && c->numbers[size_t(pos)] > n)))
            c->descending = false;
    }
    ++ctx.counters.added;
    MarkFormChanged(p, form);
    return true;
}

// A marked entry leaves only with its record: when the record cannot be written, the entry
// stays and the import stops.
bool recordIfMarked(Program& p, ImportContext& ctx, int form, int pos) {
    const FormSlot& s = p.forms[form];
    if (s.mark(pos) == MarkState::Unmarked || !ctx.deletion)
        return true;
    if (ctx.deletion->write(p.nets.name(s.net), s.Command, s.entry(pos)))
        return true;
    ctx.stopped = true;
    ctx.pendingError = ctx.deletion->error();
    return false;
}

bool removeAt(Program& p, ImportContext& ctx, ImportContext::EntryNumbers* c, int form, int pos) {
    if (!recordIfMarked(p, ctx, form, pos))
        return false;
    p.forms.removeEntry(form, pos);
    if (c)
        c->numbers.erase(c->numbers.begin() + (pos - 1));
    ++ctx.counters.deleted;
    MarkFormChanged(p, form);
    return true;
}

void replaceAt(Program& p, ImportContext& ctx, int form, int pos, const QString& line) {
    if (!recordIfMarked(p, ctx, form, pos))
        return;
    p.forms.replaceEntry(form, pos, line, MarkState::Unmarked);
    ++ctx.counters.updated;
    ++ctx.counters.deleted;
    MarkFormChanged(p, form);
}

// Same number: the text follows a grown count (mark kept), or the changed line replaces the
// entry.
void updateOrReplace(Program& p, ImportContext& ctx, const MergeFields& f, int form, int pos,
                     const QString& line) {
    const QStringView entry = p.forms[form].entryView(pos);
    // The common case, a line listed as it is stored, settles with one comparison.
    if (QStringView(line) == entry)
        return;
    if (sameIdentity(f, line, entry)) {
        if (countGrew(f, line, entry)) {
            p.forms.replaceEntry(form, pos, line, p.forms[form].mark(pos));
            ++ctx.counters.updated;
            MarkFormChanged(p, form);
        }
        return;
    }
    replaceAt(p, ctx, form, pos, line);
}

} // namespace

bool libraryKeyMatches(int net, const QString& command, const QString& key) {
    switch (net) {
    case NetTable::YuiNet:
        return numeric(command) == numeric(key);
    case NetTable::TokyoBbs:
        return trimmed(command) == key;
    default: {
        // The Command in upper case equals the key; ASCII is compared without building the
        // upper-case copy.
        if (command.size() == key.size()) {
            // Without a branch per character: every character is folded into "any beyond
            // ASCII" and "any different".
            const char16_t* c = reinterpret_cast<const char16_t*>(command.constData());
            const char16_t* k = reinterpret_cast<const char16_t*>(key.constData());
            unsigned all = 0, diff = 0;
            for (qsizetype i = 0; i < command.size(); ++i) {
                const unsigned ch = c[i];
                all |= ch;
                diff |= (ch - (unsigned(ch - u'a') < 26u ? 32u : 0u)) ^ k[i];
            }
            if (all < 0x80)
                return diff == 0;
        }
        return upper(command) == key;
    }
    }
}

int FindLibraryForm(const Program& p, int net, const QString& key) {
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p.forms[f];
        if (s.inUse() && s.net == net && libraryKeyMatches(net, s.Command, key))
            return f;
    }
    return 0;
}

void MarkFormChanged(Program& p, int form) {
    QString& caption = p.forms[form].caption;
    if (caption.isEmpty() || caption.front() != u'*')
        caption.prepend(u'*');
}

namespace {

// True when the form worked on last is of this net and names the library of the key.
bool currentNamesLibrary(Program& p, ImportContext& ctx, int net, const QString& key) {
    const int current = p.CurrentForm;
    if (!validDataForm(p, current) || p.forms[current].net != net)
        return false;
    const QString& command = p.forms[current].Command;
    ImportContext::KeyMatch& last = ctx.lastKeyMatch;
    if (last.net == net && last.holds(command, key))
        return true;
    if (libraryKeyMatches(net, command, key)) {
        last = {net, command, key};
        return true;
    }
    return false;
}

// Makes the open data file of the library current, else the one the shelf opens; 0 when none.
int openLibraryForm(Program& p, ImportContext& ctx, int net, const QString& key) {
    p.CurrentForm = FindLibraryForm(p, net, key);
    if (p.CurrentForm == 0 && ctx.shelf && ctx.shelf->open)
        p.CurrentForm = ctx.shelf->open(net, key);
    return p.CurrentForm;
}

// Sets up the free slot as the new data file of the library and makes it current.
void fillNewSlot(Program& p, ImportContext& ctx, int net, const QString& key, int free,
                 const DescribeLibrary& describe) {
    const NewLibrary info = describe(key);
    p.forms.resetForLoad(free);
    FormSlot& s = p.forms[free];
    s.net = net;
    s.Command = key;
    s.Msg1 = info.msg1;
    s.Msg2 = info.msg2;
    s.caption = QStringLiteral("**") + p.nets.name(net) + QStringLiteral(" [New File]");
    s.path = u'*' + info.fileName;
    s.topEntry = 1;
    s.caretRow = 0;
    s.changed = false;
    ctx.entryNumbers[size_t(free)] = {net, true, {}};
    p.CurrentForm = free;
}

} // namespace

int ChooseTarget(Program& p, ImportContext& ctx, int net, QString& key, MergeCursor* cursor,
                 const DescribeLibrary& describe, bool* answered) {
    if (answered)
        *answered = false;
    if (ctx.stopped) {
        p.CurrentForm = 0;
        return 0;
    }
    // 1. The form worked on last, when it is of this net and names this library.
    if (currentNamesLibrary(p, ctx, net, key))
        return p.CurrentForm;

    // 2. Any open data file of the library, or 2a. one on the shelf of an archive, opened now.
    if (openLibraryForm(p, ctx, net, key) != 0) {
        if (cursor)
            cursor->reset();
        return p.CurrentForm;
    }

    // 3.-5. A new data file, if there is room and the user agrees.
    int free = p.forms.freeDataSlot();
    if (free == 0 && ctx.shelf && ctx.shelf->makeRoom && ctx.shelf->makeRoom())
        free = p.forms.freeDataSlot();
    PlaySoundEvent(p, DatAddMsg);
    const QString logName = upper(ctx.logName);
    auto decline = [&] {
        p.CurrentForm = 0;
        return 0;
    };
    if (free == 0) {
        inform(p.platform, QStringLiteral("「") + logName + QStringLiteral("」に「") + key +
                               QStringLiteral("」のデータが見つかりましたが、\n") +
                               QStringLiteral("これ以上フォームを表示できないため追加しません。"));
        return decline();
    }
    if (net == NetTable::PcVan) {
        const std::optional<QString> answer = p.platform.inputBox(
            QStringLiteral("「") + logName + QStringLiteral("」にデータが見つかりました。\n") +
                QStringLiteral("追加しますか？(ｺﾏﾝﾄﾞを修正してください)"),
            QStringLiteral("Kestrin"), key);
        const QString typed = answer ? upper(trimmed(*answer)) : QString();
        if (typed.isEmpty())
            return decline();
        key = typed;
        if (answered)
            *answered = true;
        if (openLibraryForm(p, ctx, net, key) != 0) {
            if (cursor)
                cursor->reset();
            return p.CurrentForm;
        }
    } else {
        const Answer a = ask(p.platform,
                             QStringLiteral("「") + logName + QStringLiteral("」に「") + key +
                                 QStringLiteral("」のデータが見つかりました。\n") +
                                 QStringLiteral("追加しますか？"),
                             Answer::Yes);
        if (a != Answer::Yes)
            return decline();
    }

    // 6. The new slot; it gets its window when the import ends.
    fillNewSlot(p, ctx, net, key, free, describe);
    if (cursor)
        cursor->reset();
    return free;
}

void MergeListingLine(Program& p, ImportContext& ctx, int form, const QString& line,
                      MergeCursor& cursor) {
    if (ctx.stopped || !validDataForm(p, form))
        return;
    const int net = p.forms[form].net;
    const MergeFields& fields = *(mergeFields(net) ? mergeFields(net) : mergeFields(0));
    // The cursor passes each entry once, reading its number where it stands: a table of all
    // the numbers would cost a pass over the entries of its own. Whatever changes here leaves
    // the table of the single-line merge to be rebuilt.
    ctx.entryNumbers[size_t(form)].net = -1;
    const double n = libraryEntryNumber(net, line);
    int& pos = cursor.position;
    pos = std::clamp(pos, 1, p.forms[form].entryCount() + 1);
    for (;;) {
        if (pos > p.forms[form].entryCount()) {
            // Past the last entry there is nothing to skip, remove or replace: the line is
            // appended.
            cursor.aligned = true;
            if (insertAt(p, ctx, nullptr, form, pos, line, n))
                ++pos;
            return;
        }
        const double e = libraryEntryNumber(net, p.forms[form].entryView(pos));
        if (e > n) {
            if (!cursor.aligned)
                ++pos;                                      // newer than the listed run: left alone
            else if (!removeAt(p, ctx, nullptr, form, pos)) // skipped by the listing: withdrawn
                return;
            continue;
        }
        cursor.aligned = true;
        if (e < n) {
            if (insertAt(p, ctx, nullptr, form, pos, line, n))
                ++pos;
            return;
        }
        updateOrReplace(p, ctx, fields, form, pos, line);
        ++pos;
        return;
    }
}

void MergeSingleLine(Program& p, ImportContext& ctx, int form, const QString& line) {
    if (ctx.stopped || !validDataForm(p, form))
        return;
    const int net = p.forms[form].net;
    ImportContext::EntryNumbers& c = numbersOf(p, ctx, form);
    const double n = libraryEntryNumber(net, line);
    // The first position whose number is at most n, scanning from the top.
    size_t index;
    if (c.descending)
        index = size_t(std::partition_point(c.numbers.begin(), c.numbers.end(),
                                            [n](double e) { return e > n; }) -
                       c.numbers.begin());
    else
        index = size_t(
            std::find_if(c.numbers.begin(), c.numbers.end(), [n](double e) { return e <= n; }) -
            c.numbers.begin());
    const int pos = int(index) + 1;
    const bool pastEnd = index >= c.numbers.size();
    const double e = pastEnd ? 0.0 : c.numbers[index];

    if (net == NetTable::TokyoBbs) {
        if (at(line, 24) == u'*') {
            if (e == n && !pastEnd)
                removeAt(p, ctx, &c, form, pos);
        } else if (e < n) {
            insertAt(p, ctx, &c, form, pos, line, n);
        }
        return;
    }

    const MergeFields& fields = *(mergeFields(net) ? mergeFields(net) : mergeFields(0));
    // A withdrawn file that is not stored is passed over: storing it would have the next
    // import of the same log remove it again.
    const bool flagged = at(line, 44) == u'*';
    if (e < n) {
        if (!flagged)
            insertAt(p, ctx, &c, form, pos, line, n);
    } else if (e == n) {
        if (pastEnd) {
            // Nothing stands here to remove or replace.
            if (!flagged)
                insertAt(p, ctx, &c, form, pos, line, n);
        } else if (flagged) {
            removeAt(p, ctx, &c, form, pos);
        } else {
            updateOrReplace(p, ctx, fields, form, pos, line);
        }
    }
}

} // namespace kestrin
