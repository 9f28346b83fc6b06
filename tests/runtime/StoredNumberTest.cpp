/*
 * Checks how reals and stored values become numbers held within bounds. A value past a bound
 * saturates at it, a fraction is cut toward zero, and NaN or an absent value gives the fallback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/StoredNumber.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The bounds of the widest integers are not reals: 2^63 - 1 reads as 2^63, which no cast may reach.
TEST(StoredNumberTest, EveryRealBecomesAnIntegerInRange) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    const struct {
        double in;
        int64_t out;
    } cases[] = {{9223372036854775807.0, kMax},
                 {-9223372036854775808.0, kMin},
                 {1e300, kMax},
                 {-kInf, kMin},
                 {kNaN, 7},
                 {-2.9, -2},
                 {2.9, 2}};
    for (const auto& c : cases) EXPECT_EQ(rt::clampInt<int64_t>(c.in, kMin, kMax, 7), c.out) << c.in;
    EXPECT_EQ(rt::clampInt<int>(2147483648.0), 2147483647);
    // The text is converted to 12 first and limited to 10 afterwards.
    EXPECT_EQ(rt::storedInt<int>(rt::Value("12"), 0, 10), 10);
    EXPECT_EQ(rt::storedInt<int>(rt::Value(), 1, 10, 3), 3) << "absent";
    EXPECT_EQ(rt::storedNumber(rt::Value(kInf), 0, 5), 5);
    // Text that is no number takes the fallback 2, not the lower bound 0.
    EXPECT_EQ(rt::storedNumber(rt::Value("x"), 0, 5, 2), 2);
}

}  // namespace
