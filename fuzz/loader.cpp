// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes must load as a data file or a saved search result without a crash, a hang or a
// broken counter, and what a load produced must come back unchanged through a save and a
// second load.
#include "catalogue/DataFile.h"
#include "program/FormTable.h"
#include "program/NetTable.h"
#include "text/Cp932.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"

using namespace kestrin;

namespace {

#define check(ok) FUZZ_CHECK("loader", ok)

bool sameContent(const FormSlot& a, const FormSlot& b) {
    return a.entries == b.entries && a.marks == b.marks && a.net == b.net && a.Msg1 == b.Msg1 &&
           a.Msg2 == b.Msg2;
}

void loadAndRoundTrip(const QByteArray& bytes, int form) {
    static const NetTable nets;
    FormTable forms;
    int lastPercent = -1;
    readDataFile(forms, nets, form, bytes, [&lastPercent](int percent) {
        check(percent > lastPercent && percent >= 0 && percent <= 100);
        lastPercent = percent;
    });
    const FormSlot& slot = forms[form];
    check(slot.entryCount() <= FormTable::kMaxEntries);
    check(forms.totals().entryCount == (slot.isData() ? slot.entryCount() : 0));
    int marked = 0;
    for (MarkState m : slot.marks)
        marked += m == MarkState::ExistingMark;
    check(slot.existingMarks == marked && forms.totals().existingMarks == marked);
    for (const QString& e : slot.entries)
        check(!e.contains(u'\t') && !e.contains(u'\r') && !e.contains(u'\n'));

    // The codec itself gives up byte-for-byte fidelity in one case: a lone lead byte followed
    // by a duplicate code, which is written back in its standard form and may then pair with
    // the lead byte. Where the codec keeps the bytes, the loader must keep the content.
    if (cp932::encode(cp932::decode(bytes)) == bytes) {
        const QByteArray saved = serialiseDataFile(slot, nets);
        FormTable again;
        readDataFile(again, nets, form, saved);
        check(sameContent(slot, again[form]));
    }

    if (slot.isData() && slot.entryCount() > 0) {
        EntryNumber(slot.entry(1));
        NormaliseOrder(forms, form);
        check(forms[form].entryCount() == slot.entryCount());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    loadAndRoundTrip(bytes, 1);  // as a data file
    loadAndRoundTrip(bytes, -1); // as a saved search result
    classifyExtension(cp932::decode(bytes.left(64)));
    return 0;
}
