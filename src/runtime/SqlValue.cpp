/*
 * Converts and compares single SQL values. type_ selects which stored field counts, and null drops
 * out of each switch to give 0 or empty text. Conversions return a new value and leave the stored
 * one unchanged.
 */
#include "runtime/SqlValue.h"

#include <cstdio>
#include <cstdlib>

namespace rt {

int64_t SqlValue::asInt() const {
    switch (type_) {
        case Type::Int:
            return int_;
        case Type::Real:
            return static_cast<int64_t>(real_);
        case Type::Text:
            // Reads the leading number and ignores the rest: "12abc" gives 12 and "abc" gives 0.
            return std::strtoll(text_.c_str(), nullptr, 10);
        case Type::Null:
            break;
    }
    return 0;
}

double SqlValue::asReal() const {
    switch (type_) {
        case Type::Int:
            return static_cast<double>(int_);
        case Type::Real:
            return real_;
        case Type::Text:
            return std::strtod(text_.c_str(), nullptr);
        case Type::Null:
            break;
    }
    return 0;
}

std::string SqlValue::asText() const {
    switch (type_) {
        case Type::Int:
            return std::to_string(int_);
        case Type::Real: {
            // SQLite's own text form of a real: 15 significant digits, ".0" on whole numbers.
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", real_);
            std::string s = buf;
            // 3.0 prints as "3" and becomes "3.0", while "1e+20" is kept. The "n" catches "inf"
            // and "nan", which must not get a suffix.
            if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
            return s;
        }
        case Type::Text:
            return text_;
        case Type::Null:
            break;
    }
    return {};
}

bool SqlValue::operator==(const SqlValue& o) const {
    // No conversion takes place, so the integer 1 differs from the real 1.0. Unlike in SQL, null
    // equals null.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Int:
            return int_ == o.int_;
        case Type::Real:
            return real_ == o.real_;
        case Type::Text:
            return text_ == o.text_;
        case Type::Null:
            return true;
    }
    return false;
}

}  // namespace rt
