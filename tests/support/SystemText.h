// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace kestrin::test {

// The system's text for an error number as this process says it (in its current locale).
inline QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system's text for an error number as a program started now says it: in the language of
// the environment's locale (LC_ALL, LC_MESSAGES, LANG), which the program takes on at start.
inline QString systemTextOfAProgram(int error) {
    const locale_t l = ::newlocale(LC_ALL_MASK, "", locale_t(0));
    if (l == locale_t(0))
        return systemText(error);
    const QString text = QString::fromUtf8(::strerror_l(error, l));
    ::freelocale(l);
    return text;
}

} // namespace kestrin::test
