#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Utility.h"

namespace city {

/// Typed reading of one cell of a parsed master text. White space around a number is ignored and
/// decimal and exponent forms are read. An absent cell or a text that is no number reads as 0 (also
/// in real fields, so no NaN or infinity enters a table); integers are cut toward zero and wrapped to
/// 32 bits.
class MasterCell {
public:
    /// The cell text at (row, column), empty when absent.
    static std::string text(const TextTable& table, size_t row, size_t column);
    /// The cell as a finite 64-bit real, 0 when absent or no number.
    static double real(const TextTable& table, size_t row, size_t column);
    /// The cell as a 32-bit integer, 0 when absent or no number.
    static int32_t integer(const TextTable& table, size_t row, size_t column);
    /// Reads a number text; NaN when it is no number or out of the 64-bit range.
    static double parseNumber(std::string_view s);
    /// Number of rows of a table parsed from row 1 (its length minus 1, never negative).
    static size_t rowCount(const TextTable& table) { return table.empty() ? 0 : table.size() - 1; }

    /// While one lives, the numbers read from tables come from the named master file: the first cell
    /// that is absent (its row cut short) or no number is told in one error line naming the file and
    /// the row. What the readers answer does not change.
    class Source {
    public:
        explicit Source(std::string file);
        ~Source();
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;
        /// Tells `problem` of the file once (nothing when no file is being read or it was told already).
        static void complain(const std::string& problem);
        /// True when something of the current file was told.
        static bool complained();
    };

private:
    static void checkCell(const TextTable& table, size_t row, size_t column, double read);
};

}  // namespace city
