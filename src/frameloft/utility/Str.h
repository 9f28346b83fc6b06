#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace city {

/// String helpers of the in-house library. Texts are UTF-8; every member is static and stateless.
class Str {
public:
    static constexpr const char* VERSION = "1.1.0";
    /// Unit letters of `numToAlphabetFormat`, "A" (no division) to "Z" (25 divisions by 1000).
    static constexpr std::array<char, 26> UNITS = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                                   'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

    /// The shortest decimal text that reads back to `v`: whole numbers below 1e21 in full, exponent form
    /// ("1e+21", "1e-7") from 1e21 up and below 1e-6, "NaN", "Infinity", "-Infinity".
    static std::string numberText(double v);
    /// Thousands commas in the whole-number digits of `numberText(val)`; the fraction is left as it is.
    static std::string numberFormat(double val);
    /// `numberText(val)` with "0" put in front until it has at least `digit` characters.
    static std::string zeroPadding(double val, unsigned digit);
    /// Removes runs of white space, U+3000 and "|" at line starts and line ends (`all`: everywhere).
    static std::string trim(std::string_view str, bool all = false);
    /// Splits at every `delimiter` and trims each part with `trim(part, all)`.
    static std::vector<std::string> splitAndTrim(std::string_view str, std::string_view delimiter = ",",
                                                 bool all = false);
    /// CR LF, then LF CR, then CR, then LF become `replace`.
    static std::string normalizeCRLF(std::string_view str, std::string_view replace = "\n");
    /// Removes spaces, U+3000, LF and CR from both ends.
    static std::string trimLineBreaks(std::string_view str);
    /// True for an absent or empty text.
    static bool isNullOrEmpty(const std::optional<std::string>& str);
    /// The empty text becomes absent.
    static std::optional<std::string> emptyToNull(const std::optional<std::string>& str);
    /// An absent text becomes the empty text.
    static std::string nullToEmpty(const std::optional<std::string>& str);
    /// Replaces every occurrence of `search` (not empty), left to right without overlaps.
    static std::string replaceAll(std::string_view str, std::string_view search, std::string_view replace);
    /// `str` repeated `repeat` times.
    static std::string repeat(std::string_view str, unsigned repeat);
    /// ASCII 33..126 to full width; ' " ~ \ and space to U+2019 U+201D U+FFE3 U+FFE5 U+3000; "." stays.
    static std::string halfToFull(std::string_view src);
    /// Puts `pad` (not empty) in front until the text has at least `digit` characters.
    static std::string padding(std::string_view str, unsigned digit, std::string_view pad = " ");
    /// Formats a local date-time (epoch ms) with yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss, s.
    static std::string dateFormat(int64_t epochMs, std::string_view format = "yyyy-MM-dd HH:mm:ss");
    /// Hours (with `useHour`), minutes 0..59 and seconds (with `useSec`), each padded to two digits.
    static std::string secToTimeString(uint32_t sec, std::string_view delimiter = ":", bool useHour = true,
                                       bool useSec = true);
    /// Divides by 1000 up to 25 times, floors to hundredths, prints two decimals and the unit letter.
    static std::string numToAlphabetFormat(double value);
    /// "#RRGGBB" to its number (0 for a malformed text).
    static uint32_t colorToUint(std::string_view code);
    /// A number to "#" and lower-case hexadecimal digits, at least six.
    static std::string uintToColor(uint32_t val);
    /// Replaces each "{n}" by `params[n]`.
    static std::string format(std::string_view str, const std::vector<std::string>& params);
};

}  // namespace city
