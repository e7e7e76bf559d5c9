// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <iconv.h>

#include <gtest/gtest.h>

namespace kestrin::test {

// The Shift-JIS bytes converted by iconv to another encoding, as `iconv -f CP932 -t to`
// converts a file. A failure fails the test and gives empty bytes.
inline QByteArray reencode(const QByteArray& cp932, const char* to) {
    iconv_t cd = iconv_open(to, "CP932");
    if (cd == iconv_t(-1)) {
        ADD_FAILURE() << "iconv has no " << to;
        return {};
    }
    QByteArray out(cp932.size() * 4 + 64, '\0');
    char* in = const_cast<char*>(cp932.constData());
    size_t inLeft = size_t(cp932.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!ok) {
        ADD_FAILURE() << "iconv cannot convert to " << to << " at byte "
                      << (cp932.size() - qsizetype(inLeft));
        return {};
    }
    out.truncate(o - out.constData());
    return out;
}

// The three forms other than Shift-JIS that logs survive in, as iconv names them.
inline constexpr const char* kOtherEncodings[] = {"UTF-8", "EUC-JP-MS", "ISO-2022-JP-3"};

} // namespace kestrin::test
