#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace city {

/// The game's own text and number helpers (most superseded by `Str` and `Random`, kept working).
class MyUtil {
public:
    /// Thousands commas in the whole-number part (deprecated 2023/08/22: use Str::numberFormat).
    static std::string numberFormat(double n);
    /// Hours, minutes and seconds as texts of at least two digits; all "00" for 0 or less
    /// (deprecated 2023/08/22: use Str::secToTimeString).
    static std::array<std::string, 3> secToArray(int32_t seconds);
    /// A whole number of [nMin, nMax], equally likely (deprecated 2023/08/22: use Random::range).
    static int32_t xGetRandom(int32_t nMin, int32_t nMax);
    /// Same as Utility::trim (deprecated 2023/08/22: use Str::trim or Str::trimLineBreaks).
    static std::string trim(std::string_view str);
    /// "-" for negatives, the last `keta` integer digits zero-padded, then the fraction if any
    /// (deprecated 2023/08/22: use Str::zeroPadding).
    static std::string formatZero(double n, int keta);
    /// The number text with 万, 億, 兆, 京, 垓 after every four digits from the right.
    static std::string numberFormatJP(double n);
    /// ASCII digits to full-width digits (deprecated 2023/08/22: use Str::halfToFull).
    static std::string Han2Zen(std::string_view str);
    /// Milliseconds from `prevTime` (epoch ms) to now, never below 0; 0 for a negative `prevTime`
    /// (deprecated 2023/11/01).
    static double getElapsedTime(double prevTime);
};

}  // namespace city
