#pragma once
#include <cstdint>
#include <string>

namespace rt {

/// Parses a whole decimal number that fills all of `s`; false (and `out` unchanged) otherwise.
bool parseLong(const std::string& s, long& out);

/// Appends code point `cp` as UTF-8; values beyond U+10FFFF are dropped.
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace rt
