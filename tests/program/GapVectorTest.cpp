// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/GapVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kestrin {
namespace {

// Runs of insertions and removals walking down the list (as the merge makes them), jumps back
// up, appends and whole-list changes, checked against a plain vector after every step.
TEST(GapVector, HoldsTheSameElementsAsAPlainVectorThroughAnyChanges) {
    GapVector<uint32_t> g;
    std::vector<uint32_t> v;
    uint32_t r = 12345;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return r >> 8;
    };
    size_t cursor = 0;
    for (uint32_t step = 0; step < 20000; ++step) {
        const uint32_t what = next() % 100;
        if (what < 2) {
            cursor = v.empty() ? 0 : next() % v.size(); // a jump anywhere
        } else if (what < 40) {
            g.insert(cursor, step);
            v.insert(v.begin() + std::ptrdiff_t(cursor), step);
            ++cursor;
        } else if (what < 60 && cursor < v.size()) {
            g.erase(cursor);
            v.erase(v.begin() + std::ptrdiff_t(cursor));
        } else if (what < 70) {
            g.push_back(step);
            v.push_back(step);
        } else if (what < 71) {
            g.reverse();
            std::reverse(v.begin(), v.end());
        } else if (what < 72) {
            g.shrink_to_fit();
        } else if (cursor < v.size()) {
            g[cursor] = step; // written in place
            v[cursor] = step;
            cursor += next() % 4;
        }
        cursor = std::min(cursor, v.size());
        ASSERT_EQ(g.size(), v.size()) << "step " << step;
        if (step % 97 == 0 || step > 19900) {
            ASSERT_TRUE(g == v) << "step " << step;
            ASSERT_EQ(std::vector<uint32_t>(g), v);
            ASSERT_EQ(std::vector<uint32_t>(g.begin(), g.end()), v);
        }
    }
    g.clear();
    EXPECT_TRUE(g.empty());
    g.insert(0, 7);
    EXPECT_EQ(std::vector<uint32_t>(g), std::vector<uint32_t>{7});
}

} // namespace
} // namespace kestrin
