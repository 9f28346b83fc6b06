#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frameloft/Random.h"

namespace city {

/// A parsed master text: rows of text cells. Positions below the first row or column index are
/// absent and hold an empty placeholder; real cells are never empty (an empty field ends its row).
using TextTable = std::vector<std::vector<std::string>>;

/// The game's static toolbox: the master-text parser and small collection and number helpers.
class Utility {
public:
    /// Parses tab-separated (`kugiri`) text into rows from `pos1` and cells from `pos2`; the first empty
    /// line ends the table and the first empty field ends a row; cells keep their characters.
    static TextTable getStringToArrayArray(std::string_view str, std::string_view kugiri, int pos1 = 1, int pos2 = 1);
    /// One row of the parser: with `pos` 0 every field of the trimmed line from index 0 (empty ones
    /// included); otherwise the fields from index `pos` up to the first empty one.
    static std::vector<std::string> getStringToArray(std::string_view str, std::string_view kugiri, int pos = 1);
    /// Removes leading and trailing spaces, line feeds and carriage returns (tabs stay).
    static std::string trim(std::string_view str);
    /// A new vector holding the elements of `data` in random order; `data` is unchanged.
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& data) {
        std::vector<T> copy = data;
        std::vector<T> out;
        out.reserve(copy.size());
        while (!copy.empty()) {
            const auto i = static_cast<size_t>(Random::next() * static_cast<double>(copy.size()));
            out.push_back(std::move(copy[i]));
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }
    /// A new vector of the elements of `value`, in order.
    template <class C>
    static std::vector<typename C::value_type> toArray(const C& value) {
        return std::vector<typename C::value_type>(value.begin(), value.end());
    }
    /// The 32-bit integer part with thousands commas, then "." and the printed fraction when there is one.
    static std::string numberFormat_precise(double val);
    /// A quarter turn clockwise: result[c][r] = data[rows - 1 - r][c]; columns from the last row.
    static std::vector<std::vector<int32_t>> around2dArray(const std::vector<std::vector<int32_t>>& data);
    /// A quarter turn anticlockwise: result[c][r] = data[r][columns - 1 - c]; columns from the first row.
    static std::vector<std::vector<int32_t>> around2dArrayReverse(const std::vector<std::vector<int32_t>>& data);
    /// Count of integer digits of |num| (1 for magnitudes below 10, including 0).
    static uint32_t getDigit(double num);
    /// |val1 - val2|.
    static double _abs2pt(double val1, double val2) { return std::fabs(val1 - val2); }
    /// Distance between two points (anything with x and y).
    template <class P>
    static double _absXY(const P& first, const P& second) {
        return std::hypot(second.x - first.x, second.y - first.y);
    }
};

}  // namespace city
