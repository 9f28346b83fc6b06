#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

/// One SQL value: null, a 64-bit integer, a real or a text. Used to bind parameters and read columns.
class SqlValue {
public:
    enum class Type { Null, Int, Real, Text };

    /// The null value.
    SqlValue() = default;
    /// The null value.
    SqlValue(std::nullptr_t) {}
    /// An integer; a Boolean binds as 0 or 1.
    template <std::integral T>
    SqlValue(T v) : type_(Type::Int), int_(static_cast<int64_t>(v)) {}
    /// A real.
    SqlValue(double v) : type_(Type::Real), real_(v) {}
    /// A text (UTF-8), stored as given: never read as SQL.
    SqlValue(std::string v) : type_(Type::Text), text_(std::move(v)) {}
    /// A text (UTF-8).
    SqlValue(std::string_view v) : type_(Type::Text), text_(v) {}
    /// A text (UTF-8); a null pointer gives the null value.
    SqlValue(const char* v) : type_(v ? Type::Text : Type::Null), text_(v ? v : "") {}

    /// The kind of value held.
    Type type() const { return type_; }
    /// True for null.
    bool isNull() const { return type_ == Type::Null; }
    /// The integer (a real is truncated, a text parsed as SQLite would, null is 0).
    int64_t asInt() const;
    /// The real (null is 0).
    double asReal() const;
    /// The text form (null is empty; numbers in SQLite's text form).
    std::string asText() const;

    /// Same type and same value.
    bool operator==(const SqlValue& o) const;

private:
    Type type_ = Type::Null;
    int64_t int_ = 0;
    double real_ = 0;
    std::string text_;
};

}  // namespace rt
