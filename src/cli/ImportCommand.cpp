#include "cli/Commands.h"

#include <cstdio>

namespace kestrin::cli {

int runImport(const QStringList&) {
    std::fputs("kestrin-cli import: not built yet\n", stderr);
    return 1;
}

} // namespace kestrin::cli
