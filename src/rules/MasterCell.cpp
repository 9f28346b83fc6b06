/*
 * Converts table cells to numbers and reports the first bad cell of the master file being read.
 * parseNumber marks a failure with NaN; real and integer hand that to checkCell and then answer 0.
 * Reporting works while a Source lives and goes through one static record, so Sources must not
 * overlap: a second one replaces the first, and the end of either stops the reporting.
 */
#include "rules/MasterCell.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "frameloft/core/Log.h"

namespace city {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when `s` is [sign] digits [. digits] [e|E [sign] digits] with at least one mantissa digit.
bool isDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}
}  // namespace

double MasterCell::parseNumber(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // The shape is checked first because from_chars would read "12px" as 12 and would also accept
    // "inf" and "nan".
    if (!isDecimal(s)) return std::numeric_limits<double>::quiet_NaN();
    const bool neg = s.front() == '-';
    // from_chars refuses a leading plus, so the sign is taken off here and a minus is put back on
    // the result.
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
    double v = 0;
    // Out-of-range texts are treated like non-numbers: every table reads them as 0.
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
    return neg ? -v : v;
}

std::string MasterCell::text(const TextTable& table, size_t row, size_t column) {
    if (row >= table.size() || column >= table[row].size()) return {};
    return table[row][column];
}

namespace {
struct Reading {
    std::string file;
    bool active = false;
    bool told = false;
};
Reading& reading() {
    static Reading r;
    return r;
}
}  // namespace

MasterCell::Source::Source(std::string file) {
    // Starting a file also clears the told flag, so each file can report one problem of its own.
    reading() = Reading{std::move(file), true, false};
}

MasterCell::Source::~Source() {
    reading() = Reading{};
}

void MasterCell::Source::complain(const std::string& problem) {
    Reading& r = reading();
    if (!r.active || r.told) return;
    r.told = true;
    Log::logError("Pro", "onCompleteLoader() @ マスターデータ " + r.file + " " + problem);
}

bool MasterCell::Source::complained() {
    return reading().told;
}

void MasterCell::checkCell(const TextTable& table, size_t row, size_t column, double read) {
    // A row past the end of the table is not reported, unlike a row that lacks the column.
    if (!reading().active || reading().told || row >= table.size()) return;
    if (column >= table[row].size()) {
        Source::complain("の " + std::to_string(row) + " 行目が途中で切れています（" + std::to_string(column) +
                         " 列目がありません）。");
    } else if (!std::isfinite(read)) {
        Source::complain("の " + std::to_string(row) + " 行目 " + std::to_string(column) + " 列目 \"" +
                         table[row][column] + "\" は数値ではありません。");
    }
}

double MasterCell::real(const TextTable& table, size_t row, size_t column) {
    if (row >= table.size() || column >= table[row].size()) {
        // The 0 is a filler: checkCell finds the missing column before it looks at the value.
        checkCell(table, row, column, 0);
        return 0;
    }
    const double v = parseNumber(table[row][column]);
    // This must come before NaN is replaced by 0, since NaN is how checkCell recognises a bad
    // text.
    checkCell(table, row, column, v);
    return std::isfinite(v) ? v : 0;
}

int32_t MasterCell::integer(const TextTable& table, size_t row, size_t column) {
    if (row >= table.size() || column >= table[row].size()) {
        checkCell(table, row, column, 0);
        return 0;
    }
    const double v = parseNumber(table[row][column]);
    checkCell(table, row, column, v);
    if (!std::isfinite(v)) return 0;
    double w = std::fmod(std::trunc(v), 4294967296.0);
    // fmod keeps the sign, so a negative remainder is moved up into the unsigned range: -1 becomes
    // 4294967295, which the casts turn back into -1, while 4294967301 wraps to 5.
    if (w < 0) w += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(w));
}

}  // namespace city
