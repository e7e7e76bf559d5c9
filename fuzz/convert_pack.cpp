// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes, read as a PACK13000 file, must convert without a crash or a hang: outputs only
// for the three kinds that convert, each with its header lines and a plain file name of its
// own that stays in the output folder, at most 30 libraries of PC-VAN, and a gauge that never
// passes 100 and never goes back.
#include "convert/PackConversion.h"
#include "text/Cp932.h"

#include "FuzzCheck.h"

#include <QSet>

#include <cstdint>

using namespace kestrin;

#define check(ok) FUZZ_CHECK("convert_pack", ok)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    int last = -1;
    // Some names count as taken in the output folder, so that the numbered names are made.
    const PackResult r = ConvertPack(
        in, QStringLiteral("INPUT.TXT"), [](const QString& name) { return name.size() % 3 == 0; },
        [&](int percent) {
            check(percent >= 0 && percent <= 100 && percent >= last);
            last = percent;
        });
    check(r.kind == recognisePack(in));
    check(r.overLimitLines >= 0);
    const bool converts =
        r.kind == PackKind::Nifty || r.kind == PackKind::PcVan || r.kind == PackKind::TokyoBbs;
    if (!converts)
        check(r.outputs.empty() && r.failure.isEmpty());
    if (r.kind == PackKind::PcVan)
        check(r.outputs.size() <= size_t(kPackLibraries));
    if (r.kind == PackKind::TokyoBbs)
        check(r.outputs.size() == 1);
    QSet<QString> names;
    for (const PackOutput& o : r.outputs) {
        check(!o.name.isEmpty() && !o.name.contains(u'/') && o.name != u"." && o.name != u"..");
        for (QChar c : o.name)
            check(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        check(o.name.size() % 3 != 0); // never a name the folder has
        check(!names.contains(o.name));
        names.insert(o.name);
        check(o.bytes.startsWith("NetName="));
        check(o.bytes.endsWith("\r\n"));
    }
    return 0;
}
