#include "cli/Commands.h"

#include <cstdio>

namespace kestrin::cli {

int runShow(const QStringList&) {
    std::fputs("kestrin-cli show: not built yet\n", stderr);
    return 1;
}

} // namespace kestrin::cli
