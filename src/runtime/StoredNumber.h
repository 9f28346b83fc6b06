// Numbers that come from outside the program (saves, databases, clip files) as safe values: every
// reader of such a number clamps it here before it computes with it or converts it to an integer.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "runtime/Value.h"

namespace rt {

/// The latest (and, negated, the earliest) time in ms since the epoch that a date can hold.
inline constexpr double kTimeMaxMs = 8.64e15;

/// `d` clamped to lo..hi; `fallback` when it is not a number. Infinities land on the bounds.
inline double clampNumber(double d, double lo, double hi, double fallback) {
    if (std::isnan(d)) return fallback;
    return std::clamp(d, lo, hi);
}

/// `d` truncated toward zero and clamped to lo..hi as an integer of type T; `fallback` when it is not a
/// number. Never undefined and never wrapping, whatever `d` is.
template <class T>
T clampInt(double d, T lo = std::numeric_limits<T>::min(), T hi = std::numeric_limits<T>::max(), T fallback = 0) {
    static_assert(std::is_integral_v<T>);
    if (std::isnan(d)) return fallback;
    const double t = std::trunc(d);
    // The bounds as reals may round up (2^63 - 1 reads as 2^63), so the comparison decides, not a cast.
    if (t <= static_cast<double>(lo)) return lo;
    if (t >= static_cast<double>(hi)) return hi;
    return static_cast<T>(t);
}

/// A stored value as a number clamped to lo..hi; `fallback` when it is absent or not a number.
inline double storedNumber(const Value& v, double lo, double hi, double fallback = 0) {
    return clampNumber(v.toNumber(), lo, hi, fallback);
}

/// A stored value as an integer clamped to lo..hi; `fallback` when it is absent or not a number.
template <class T>
T storedInt(const Value& v, T lo, T hi, T fallback = 0) {
    return clampInt<T>(v.toNumber(), lo, hi, fallback);
}

}  // namespace rt
