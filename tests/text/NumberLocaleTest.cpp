// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace kestrin;

namespace {

// Runs the body under a locale whose decimal mark is a comma, as a German desktop does, and
// puts the test program's locale back afterwards.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed here (scripts/setup "
                            "generates it)";
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(DecimalCommaLocale, NumbersAreReadWithAPointWhateverTheLocale) {
    struct Case {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"0.4", 0.4},     {u"3.25x", 3.25}, {u".5", 0.5},      {u"-1.5e2", -150},  {u"1,5", 1},
        {u"3.6.TXT", 3.6}, {u"7.", 7},       {u"96/11/28", 96}, {u"1 . 2 5", 1.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumericValue(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
    // Rounded readings follow: 3.6 is 4, not the 3 a reading that stops at the point gives.
    EXPECT_EQ(roundedValue(u"3.6", 0, 100), 4);
}

} // namespace

TEST(NumericValue, NumbersPastTheRangeOfADouble) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumericValue(u"1E309"), inf);
    EXPECT_EQ(NumericValue(u"-1e400"), -inf);
    EXPECT_EQ(NumericValue(u"1e-400"), 0.0);
    EXPECT_EQ(NumericValue(u"0.00001e-320"), 0.0);
    EXPECT_EQ(NumericValue(u"100000000000000000000000000000000e300"), inf);
    EXPECT_GT(NumericValue(u"1e-310"), 0.0); // still a (subnormal) double
    EXPECT_EQ(NumericValue(u"1e99999999999999"), inf);
    EXPECT_EQ(NumericValue(u"0e99999999999999"), 0.0);
    EXPECT_DOUBLE_EQ(NumericValue(u"1.7976931348623157e308"), 1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(NumericValue(u"0.1"), 0.1);
}
