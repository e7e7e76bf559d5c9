// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes, recognised and converted as the import converts a log and then read by one of
// the four readers, must merge without a crash or a hang, keep every counter of the form
// table in step, keep the merge's entry numbers in step with the entries, and count what it
// changed consistently with the entry counts. The conversion keeps a Shift-JIS log byte for
// byte and turns any other into valid CP932. IMPORT_NET selects the reader (1, 2, 4 or 5).
#include "import/ImportContext.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/Merge.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Encoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef IMPORT_NET
#define IMPORT_NET 1
#endif

#include "FuzzCheck.h"
#include "YesPlatform.h"

using namespace kestrin;

namespace {

#define check(ok) FUZZ_CHECK("import", ok)

// A few open files of the net, with marks, that typical keys of the fuzzed logs can reach.
void openForms(Program& p) {
    const char* const commands[] = {"FGAL/3", "GAMESIG/5", "50", "CG"};
    for (int f = 1; f <= 3; ++f) {
        FormSlot& s = p.forms[f];
        s.net = IMPORT_NET;
        s.Command = QString::fromLatin1(commands[(f + IMPORT_NET) % 4]);
        s.caption = QStringLiteral("open");
        for (int n = 9; n >= 1; n -= f)
            p.forms.appendEntry(
                f, QStringLiteral("%1  ABC01234 96/11/28  123456   10 B NAME.LZH  x").arg(n, 4),
                n % 3 == 0 ? MarkState::ExistingMark
                           : (n % 3 == 1 ? MarkState::NewMark : MarkState::Unmarked));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    YesPlatform platform(true); // every proposed command is taken, so new files get made
    Program p(platform);
    p.settings.soundOn = false;
    openForms(p);
    const int64_t before = p.forms.totals().entryCount;

    ImportContext ctx;
    ctx.logFolder = QStringLiteral("/nonexistent/");
    ctx.logName = QStringLiteral("fuzz.log");
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Cp932Text text = toCp932(input);
    check(text.readAs == recogniseEncoding(std::string_view(input.constData(), size)));
    if (text.readAs == TextEncoding::Cp932) {
        check(text.bytes == input && text.unmapped == 0);
    } else {
        check(isValidCp932(std::string_view(text.bytes.constData(), size_t(text.bytes.size()))));
        check(text.unmapped >= 0 && text.unmapped <= int64_t(size));
    }
    LogSource log(std::move(text.bytes));
    switch (IMPORT_NET) {
    case 1:
        ReadNiftyLog(p, ctx, log);
        break;
    case 2:
        ReadPcVanLog(p, ctx, log);
        break;
    case 4:
        ReadYuiNetLog(p, ctx, log);
        break;
    default:
        ReadTokyoBbsLog(p, ctx, log);
        break;
    }

    int64_t entries = 0, newMarks = 0, existing = 0;
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p.forms[f];
        check(s.entryCount() <= FormTable::kMaxEntries);
        check(s.marks.size() == s.entries.size());
        int n = 0, e = 0;
        for (int i = 1; i <= s.entryCount(); ++i) {
            n += s.mark(i) == MarkState::NewMark;
            e += s.mark(i) == MarkState::ExistingMark;
        }
        check(s.newMarks == n && s.existingMarks == e);
        entries += s.entryCount();
        newMarks += n;
        existing += e;
        const ImportContext::EntryNumbers& c = ctx.entryNumbers[size_t(f)];
        if (s.inUse() && c.net == s.net && c.numbers.size() == s.entries.size()) {
            for (int i = 1; i <= s.entryCount(); ++i)
                check(c.numbers[size_t(i - 1)] == libraryEntryNumber(s.net, s.entry(i)));
        }
        if (s.caption.startsWith(QStringLiteral("**")))
            check(s.path.startsWith(u'*') && !s.path.mid(1).contains(u'/'));
    }
    const TotalsSlot& t = p.forms.totals();
    check(t.entryCount == entries && t.newMarks == newMarks && t.existingMarks == existing);
    // Replacements count as an update and a deletion without changing the entry count.
    const ImportCounters& k = ctx.counters;
    check(k.added >= 0 && k.updated >= 0 && k.deleted >= 0 && k.refused >= 0);
    check(entries <= before + k.added && entries >= before + k.added - k.deleted);
    check(!p.status.gaugeVisible);
    return 0;
}
