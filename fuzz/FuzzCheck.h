// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>

// A failed check in a fuzz target aborts, so that libFuzzer keeps the input that caused it.
[[noreturn]] inline void fuzzCheckFailed(const char* target, int line) {
    std::fprintf(stderr, "%s check failed at line %d\n", target, line);
    std::abort();
}

#define FUZZ_CHECK(target, ok)                                                                     \
    do {                                                                                           \
        if (!(ok))                                                                                 \
            fuzzCheckFailed(target, __LINE__);                                                     \
    } while (false)
