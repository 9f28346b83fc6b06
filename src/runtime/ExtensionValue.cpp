/*
 * Converts a tagged value to the type a caller asks for, without throwing on a mismatch. The type
 * tag selects the one field that counts, and text goes through asReal on its way to an integer, so
 * both numeric readings parse alike.
 */
#include "runtime/ExtensionValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rt {

namespace {
// Wraps modulo 2^32 and then reads the result as signed: 4294967295 gives -1, 2147483648 gives
// -2147483648 and -1.5 gives -1. NaN and infinities give 0, as they have no integer to wrap.
int32_t wrapToInt32(double d) {
    if (!std::isfinite(d)) return 0;
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(m < 0 ? m + 4294967296.0 : m)));
}
}  // namespace

bool ExtensionValue::asBool() const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Int:
            return int_ != 0;
        case Type::Real:
            return real_ != 0 && !std::isnan(real_);
        case Type::Text:
            // Only the length counts, so the texts "false" and "0" are both true.
            return !text_.empty();
        case Type::None:
            break;
    }
    return false;
}

int32_t ExtensionValue::asInt() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::Int:
            return int_;
        case Type::Real:
            return wrapToInt32(real_);
        case Type::Text:
            return wrapToInt32(asReal());
        case Type::None:
            break;
    }
    return 0;
}

double ExtensionValue::asReal() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::Int:
            return int_;
        case Type::Real:
            return real_;
        case Type::Text: {
            if (text_.empty()) return 0;
            char* end = nullptr;
            const double d = std::strtod(text_.c_str(), &end);
            // The whole text must be consumed: "12" gives 12, but "12px" stops at the p and gives
            // NaN, which asInt turns into 0.
            return *end == '\0' ? d : std::nan("");
        }
        case Type::None:
            break;
    }
    return 0;
}

std::string ExtensionValue::asText() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::Int:
            return std::to_string(int_);
        case Type::Real: {
            char buf[32];
            // Writes the shortest digits that read back as the same double, so 0.1 becomes "0.1".
            const auto r = std::to_chars(buf, buf + sizeof buf, real_);
            return std::string(buf, r.ptr);
        }
        case Type::Text:
            return text_;
        case Type::None:
            break;
    }
    return {};
}

bool ExtensionValue::operator==(const ExtensionValue& o) const {
    // No conversion takes place: the integer 1 and the real 1.0 differ. A real NaN is unequal even
    // to itself.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Bool:
            return bool_ == o.bool_;
        case Type::Int:
            return int_ == o.int_;
        case Type::Real:
            return real_ == o.real_;
        case Type::Text:
            return text_ == o.text_;
        case Type::None:
            return true;
    }
    return false;
}

}  // namespace rt
