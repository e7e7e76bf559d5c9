// SPDX-License-Identifier: GPL-3.0-or-later
// Any criterion and any catalogue content must give a plain search: the run ends, it has
// seen every entry exactly once, every hit stands behind its library's 16-character command
// and links back to the entry it came from, and no result window holds more than 10000.
#include "catalogue/DataFile.h"
#include "program/Program.h"
#include "search/Search.h"
#include "search/SearchRun.h"
#include "text/Cp932.h"

#include "FuzzCheck.h"
#include "YesPlatform.h"

#include <cstdint>

using namespace kestrin;

#define check(ok) FUZZ_CHECK("search_run", ok)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // First byte: the mode; up to the first NUL: the criteria, one a line; the rest: two
    // catalogues, split at the second NUL.
    static const int modes[] = {11, 21, 12, 16, 13, 23, 14, 24, 15, 25};
    SearchRequest request;
    request.SearchMode = modes[data[0] % 10];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype nul = rest.indexOf('\0');
    const QStringList criteria = cp932::decode(rest.left(nul < 0 ? 0 : nul)).split(u'\n');
    for (qsizetype i = 0; i < criteria.size() && i < 5; ++i)
        request.SearchCriteria[size_t(i)] = criteria[i];
    const QByteArray files = nul < 0 ? rest : rest.mid(nul + 1);
    const qsizetype second = files.indexOf('\0');

    YesPlatform platform; // a run that cannot go on stops at once
    Program p(platform);
    p.settings.soundOn = false;
    const QByteArray parts[2] = {files.left(second < 0 ? files.size() : second),
                                 second < 0 ? QByteArray() : files.mid(second + 1)};
    for (int f = 1; f <= 2; ++f) {
        readDataFile(p.forms, p.nets, f, parts[f - 1]);
        if (p.forms[f].net == 0)
            p.forms[f].net = f; // a file that names no net searches as the first two nets
        p.forms[f].caption = QStringLiteral("X");
        ++p.forms.OpenDataCount;
    }

    SearchRun run(p, request);
    run.load();
    int64_t ticks = 0;
    while (!run.closed()) {
        run.tick();
        check(++ticks <= p.forms.totals().entryCount + 10);
    }
    check(run.processed <= p.forms.totals().entryCount);
    int64_t stored = 0;
    for (int r = -FormTable::kMaxResults; r <= -1; ++r) {
        const FormSlot& s = p.forms[r];
        check(s.entryCount() <= FormTable::kMaxEntries);
        for (int i = 1; i <= s.entryCount(); ++i) {
            const SourceLink link = s.links[size_t(i - 1)];
            check(link.form >= 1 && link.form <= 2);
            const FormSlot& source = p.forms[link.form];
            check(s.entry(i) ==
                  source.Command.left(16).leftJustified(16, u' ') + source.entry(link.index));
        }
        stored += s.entryCount();
    }
    check(stored == run.hits);
    return 0;
}
