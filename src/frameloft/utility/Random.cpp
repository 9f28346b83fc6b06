/*
 * Draws uniform random numbers from one generator shared by the whole process, created on first
 * use. The range functions scale a single `next()` draw, so `seed` fixes the results of all of
 * them.
 */
#include "frameloft/utility/Random.h"

#include <cmath>
#include <random>

namespace city {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
}  // namespace

double Random::next() {
    // 53 random bits scaled into [0, 1); never 1.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

int32_t Random::range(int32_t min, int32_t max) {
    // Computed in double because the full int32 range has 4294967296 values, which would overflow
    // 32-bit arithmetic; double holds that count exactly.
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    if (span <= 1.0) return min;
    return static_cast<int32_t>(std::floor(next() * span) + static_cast<double>(min));
}

uint32_t Random::rangeUint(uint32_t min, uint32_t max) {
    if (max <= min) return min;
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    return static_cast<uint32_t>(std::floor(next() * span) + static_cast<double>(min));
}

double Random::rangeNumber(double min, double max) {
    return min + next() * std::fabs(max - min);
}

void Random::seed(uint64_t s) {
    engine().seed(s);
}

}  // namespace city
