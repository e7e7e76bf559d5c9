// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes, read as a ゆいNET "999" listing, must convert without a crash or a hang into a
// data file of exactly its header lines and one converted entry per data line of the
// listing, in order; the gauge never passes 100 and never goes back.
#include "convert/YuiConversion.h"
#include "platform/Files.h"
#include "text/Cp932.h"

#include "FuzzCheck.h"

#include <cstdint>

using namespace kestrin;

#define check(ok) FUZZ_CHECK("convert_yui", ok)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    // The library number from the first byte: every row of the library table, and none.
    const long long library = size > 0 ? data[0] % 100 : 0;
    int last = -1;
    const QByteArray out = ConvertYuiListing(in, library, [&](int percent) {
        check(percent >= 0 && percent <= 100 && percent >= last);
        last = percent;
    });

    // The output is exactly the header lines and the converted data lines, in order.
    QByteArray expected;
    auto line = [&expected](const QString& l) {
        cp932::encodeAppend(l, expected);
        expected += "\r\n";
    };
    line(QStringLiteral("NetName=ゆいNET"));
    line(QStringLiteral("Command=") + QString::number(library));
    if (!yuiMsg1Line(library).isEmpty())
        line(yuiMsg1Line(library));
    qsizetype inLines = 0, dataLines = 0;
    files::forEachLine(in, [&](const char* b, const char* e) {
        ++inLines;
        const QString l = cp932::decode(std::string_view(b, size_t(e - b)));
        if (isYuiDataLine(l)) {
            ++dataLines;
            line(convertYuiDataLine(l));
        }
    });
    check(dataLines <= inLines);
    check(out == expected);
    return 0;
}
