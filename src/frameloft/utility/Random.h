#pragma once
#include <cstdint>

namespace city {

/// Random-range helpers of the in-house library. Every value derives from one uniform real r with
/// 0 <= r < 1; the generator is seeded from the system unless a test seeds it.
class Random {
public:
    static constexpr const char* VERSION = "1.0.2";

    /// A uniform real in [0, 1).
    static double next();
    /// floor(r x (max - min + 1)) + min: every whole number of [min, max] equally likely (min when max < min).
    static int32_t range(int32_t min, int32_t max);
    /// The same rule for unsigned values, without 32-bit overflow.
    static uint32_t rangeUint(uint32_t min, uint32_t max);
    /// min + r x |max - min|.
    static double rangeNumber(double min, double max);
    /// Makes the sequence reproducible (tests and off-screen runs).
    static void seed(uint64_t seed);
};

}  // namespace city
