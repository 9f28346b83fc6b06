#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

/// An argument or answer of a native-extension call: none, a Boolean, a 32-bit integer, a real or a text.
class ExtensionValue {
public:
    enum class Type { None, Bool, Int, Real, Text };

    /// No value (a call that answers nothing).
    ExtensionValue() = default;
    /// A Boolean.
    ExtensionValue(bool v) : type_(Type::Bool), bool_(v) {}
    /// An integer, cut to 32 bits.
    template <std::integral T>
    requires(!std::same_as<T, bool>) ExtensionValue(T v) : type_(Type::Int), int_(static_cast<int32_t>(v)) {}
    /// A real.
    ExtensionValue(double v) : type_(Type::Real), real_(v) {}
    /// A text (UTF-8).
    ExtensionValue(std::string v) : type_(Type::Text), text_(std::move(v)) {}
    /// A text (UTF-8).
    ExtensionValue(std::string_view v) : type_(Type::Text), text_(v) {}
    /// A text (UTF-8); a null pointer gives the empty text.
    ExtensionValue(const char* v) : type_(Type::Text), text_(v ? v : "") {}

    /// The kind of value held.
    Type type() const { return type_; }
    /// True for the absent value.
    bool isNone() const { return type_ == Type::None; }
    /// As a Boolean: none is false, numbers are true when not 0, texts when not empty.
    bool asBool() const;
    /// As a 32-bit integer: reals are truncated and wrap, texts are parsed (0 when not a number).
    int32_t asInt() const;
    /// As a real: none is 0, texts are parsed (NaN when not a number).
    double asReal() const;
    /// As a text: "true"/"false", decimal numbers, "" for none.
    std::string asText() const;

    /// Same type and same value.
    bool operator==(const ExtensionValue& o) const;

private:
    Type type_ = Type::None;
    bool bool_ = false;
    int32_t int_ = 0;
    double real_ = 0;
    std::string text_;
};

}  // namespace rt
