// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchVerb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestrin::cli {

namespace {

std::vector<BatchVerb>& registry() {
    static std::vector<BatchVerb> verbs;
    return verbs;
}

} // namespace

BatchVerbRegistration::BatchVerbRegistration(std::initializer_list<BatchVerb> verbs) {
    for (const BatchVerb& v : verbs) {
        for (const BatchVerb& known : registry()) {
            if (std::strcmp(known.name, v.name) == 0) {
                std::fprintf(stderr, "kestrin-cli: batch verb \"%s\" registered twice\n", v.name);
                std::abort();
            }
        }
        registry().push_back(v);
    }
}

const BatchVerb* findBatchVerb(QStringView name) {
    for (const BatchVerb& v : registry())
        if (name == QLatin1StringView(v.name))
            return &v;
    return nullptr;
}

const std::vector<BatchVerb>& batchVerbs() {
    return registry();
}

} // namespace kestrin::cli
