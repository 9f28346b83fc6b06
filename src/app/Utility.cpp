#include "app/Utility.h"

#include <cmath>

#include "frameloft/Str.h"

namespace city {

namespace {

bool isLineTrim(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}

std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> out;
    if (sep.empty()) {
        out.push_back(s);
        return out;
    }
    size_t pos = 0;
    while (true) {
        const size_t hit = s.find(sep, pos);
        if (hit == std::string_view::npos) {
            out.push_back(s.substr(pos));
            return out;
        }
        out.push_back(s.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
}

std::string_view trimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isLineTrim(s[b])) ++b;
    while (e > b && isLineTrim(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Cells of one line from index `pos2` up to the first empty field.
std::vector<std::string> parseRow(std::string_view line, std::string_view kugiri, int pos2) {
    std::vector<std::string> row(static_cast<size_t>(pos2 > 0 ? pos2 : 0));
    const std::string_view trimmed = trimView(line);
    if (trimmed.empty()) return row;
    for (std::string_view field : split(trimmed, kugiri)) {
        if (field.empty()) break;
        row.emplace_back(field);
    }
    return row;
}

}  // namespace

TextTable Utility::getStringToArrayArray(std::string_view str, std::string_view kugiri, int pos1, int pos2) {
    TextTable table(static_cast<size_t>(pos1 > 0 ? pos1 : 0));
    const std::string_view text = trimView(str);
    if (text.empty()) return table;
    for (std::string_view line : split(text, "\n")) {
        if (line.empty()) break;  // the first exactly empty line ends the table
        table.push_back(parseRow(line, kugiri, pos2));
    }
    return table;
}

std::vector<std::string> Utility::getStringToArray(std::string_view str, std::string_view kugiri, int pos) {
    if (pos == 0) {
        std::vector<std::string> all;
        for (std::string_view f : split(trimView(str), kugiri)) all.emplace_back(f);
        return all;
    }
    return parseRow(str, kugiri, pos);
}

std::string Utility::trim(std::string_view str) {
    return std::string(trimView(str));
}

std::string Utility::numberFormat_precise(double val) {
    // Integer part cut toward zero and wrapped to 32 bits, as an integer conversion does.
    double whole = std::isfinite(val) ? std::trunc(val) : 0.0;
    whole = std::fmod(whole, 4294967296.0);
    if (whole < 0) whole += 4294967296.0;
    const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(whole));
    std::string out = Str::numberFormat(static_cast<double>(wrapped));
    const std::string text = Str::numberText(val);
    const size_t dot = text.find('.');
    if (dot != std::string::npos && text.find('e') == std::string::npos) out += text.substr(dot);
    return out;
}

std::vector<std::vector<int32_t>> Utility::around2dArray(const std::vector<std::vector<int32_t>>& data) {
    std::vector<std::vector<int32_t>> out;
    if (data.empty()) return out;
    const size_t rows = data.size();
    const size_t cols = data.back().size();
    out.assign(cols, std::vector<int32_t>(rows, 0));
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) {
            const auto& src = data[rows - 1 - r];
            out[c][r] = c < src.size() ? src[c] : 0;
        }
    return out;
}

std::vector<std::vector<int32_t>> Utility::around2dArrayReverse(const std::vector<std::vector<int32_t>>& data) {
    std::vector<std::vector<int32_t>> out;
    if (data.empty()) return out;
    const size_t rows = data.size();
    const size_t cols = data.front().size();
    out.assign(cols, std::vector<int32_t>(rows, 0));
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) {
            const auto& src = data[r];
            const size_t k = cols - 1 - c;
            out[c][r] = k < src.size() ? src[k] : 0;
        }
    return out;
}

uint32_t Utility::getDigit(double num) {
    const double a = std::fabs(num);
    if (!(a >= 1) || !std::isfinite(a)) return 1;
    return static_cast<uint32_t>(std::floor(std::log10(a))) + 1;
}

}  // namespace city
