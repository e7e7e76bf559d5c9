// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/MarkDialog.h"

#include "catalogue/CatalogueWindow.h"
#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "program/Program.h"

namespace kestrin {

namespace {

// Changes the marks of one data slot; the slot is marked changed only when an entry changed.
int64_t changeSlot(FormTable& forms, int form, MarkState from, MarkState to) {
    FormSlot& s = forms[form];
    int64_t changed = 0;
    const int n = s.entryCount();
    // Entry numbers start at 1 while marks is indexed from 0, so entry 1 is tested at marks[0] but
    // passed to changeMark as 1.
    for (int i = 1; i <= n; ++i) {
        if (s.marks[size_t(i - 1)] != from)
            continue;
        forms.changeMark(form, i, to);
        ++changed;
    }
    return changed;
}

} // namespace

int64_t ChangeMarks(Program& p, int form, MarkState from, MarkState to) {
    int64_t changed = 0;
    // Equal marks return here, before any window is redrawn.
    if (from == to)
        return 0;
    if (form == 0) {
        // All marks are changed in a first pass and the windows are redrawn in a second, so no
        // data window is drawn while other files still wait for their change.
        for (int f = 1; f <= FormTable::kMaxData; ++f)
            if (p.forms[f].inUse())
                changed += changeSlot(p.forms, f, from, to);
        for (int f = 1; f <= FormTable::kMaxData; ++f)
            if (p.forms[f].inUse())
                p.withForm(f, [&] { RedrawCatalogue(p); });
    } else if (form >= 1 && form <= FormTable::kMaxData && p.forms[form].inUse()) {
        // A form number out of range or a slot not in use skips both branches: the result is 0,
        // and only the result windows are redrawn.
        changed += changeSlot(p.forms, form, from, to);
        p.withForm(form, [&] { RedrawCatalogue(p); });
    }
    // Result rows show the marks of their source entries.
    for (int f = -FormTable::kMaxResults; f <= -1; ++f)
        if (p.forms[f].inUse())
            p.withForm(f, [&] { RedrawCatalogue(p); });
    return changed;
}

MarkDialog::MarkDialog(Program& p) : p_(p) {}

QString MarkDialog::optionCaption(int mark, int64_t count) {
    static const char16_t* const stems[3] = {u"未マーク (", u"既在マーク (", u"新規マーク ("};
    return QString::fromUtf16(stems[mark]) + QString::number(count) + QStringLiteral("個)");
}

void MarkDialog::load() {
    WaitCursor wait(p_.platform);
    // form_ and thisFormEnabled must be set before onScope, which reads both. Clearing "to" keeps
    // onScope from filling captions for a target left from an earlier opening; onFrom(1) then
    // selects target 0 and fills them.
    reopen();
    form_ = p_.CurrentForm;
    markColours[0] = p_.settings.ChildFont.color;
    const bool dataCurrent = form_ >= 1 && form_ <= FormTable::kMaxData && p_.forms[form_].inUse();
    thisFormEnabled = dataCurrent;
    to = -1;
    onScope(dataCurrent ? 1 : 0);
    onFrom(1);
}

std::array<int64_t, 3> MarkDialog::countsNow() const {
    int64_t entries = 0, existing = 0, fresh = 0;
    if (scope == 1 && form_ >= 1 && form_ <= FormTable::kMaxData) {
        const FormSlot& s = p_.forms[form_];
        entries = s.entryCount();
        existing = s.existingMarks;
        fresh = s.newMarks;
    } else {
        const TotalsSlot& t = p_.forms.totals();
        entries = t.entryCount;
        existing = t.existingMarks;
        fresh = t.newMarks;
    }
    // Unmarked entries have no counter of their own and are the remainder: 100 entries with 20
    // existing and 5 new marks give {75, 20, 5}.
    return {entries - existing - fresh, existing, fresh};
}

std::array<int64_t, 3> MarkDialog::countsAfter() const {
    std::array<int64_t, 3> c = countsNow();
    if (to < 0 || to == from)
        return c;
    // Changing 1 to 0 turns {75, 20, 5} into {95, 0, 5}. Equal options have returned above, since
    // clearing the "from" count would otherwise lose the group.
    c[size_t(to)] += c[size_t(from)];
    c[size_t(from)] = 0;
    return c;
}

void MarkDialog::fillFromCaptions() {
    const auto c = countsNow();
    for (int m = 0; m < 3; ++m)
        fromCaptions[size_t(m)] = optionCaption(m, c[size_t(m)]);
}

void MarkDialog::fillToCaptions() {
    const auto c = countsAfter();
    for (int m = 0; m < 3; ++m)
        toCaptions[size_t(m)] = optionCaption(m, c[size_t(m)]);
}

void MarkDialog::onScope(int s) {
    if (s == 1 && !thisFormEnabled)
        s = 0;
    scope = s == 1 ? 1 : 0;
    fillFromCaptions();
    if (to >= 0)
        fillToCaptions();
}

void MarkDialog::onFrom(int f) {
    if (f < 0 || f > 2)
        return;
    from = f;
    // All targets are enabled first because onTo refuses a disabled one: after from 0, target 0 is
    // still disabled, yet from 1 needs it as its default.
    toEnabled = {true, true, true};
    to = -1; // selecting below runs To change
    onTo(f == 0 ? 1 : 0);
    toEnabled[size_t(f)] = false;
}

void MarkDialog::onTo(int t) {
    if (t < 0 || t > 2 || !toEnabled[size_t(t)])
        return;
    to = t;
    fillToCaptions();
}

void MarkDialog::onOk() {
    if (to < 0 || to == from)
        return;
    {
        WaitCursor wait(p_.platform);
        // ChangeMarks takes 0 as every open data file, so form_ is passed only for scope 1. The
        // returned count is not used: the dialog is accepted even when no entry had the "from"
        // mark.
        ChangeMarks(p_, scope == 1 ? form_ : 0, MarkState(from), MarkState(to));
        if (FormTable::validForm(p_.CurrentForm))
            ShowMarkCounters(p_, p_.CurrentForm);
    }
    PlaySoundEvent(p_, MarkChange);
    end(Ending::Accepted);
}

void MarkDialog::onCancel() {
    end(Ending::Cancelled);
}

} // namespace kestrin
