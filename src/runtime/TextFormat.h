#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

/// Paragraph alignment of text.
enum class TextAlign { Left, Center, Right };

/// Character and paragraph format of text. Unset members mean "unchanged" when a format is applied
/// to text, and "mixed" when read back from a range.
struct TextFormat {
    std::optional<std::string> font;      ///< Face name as given ("IPAGothic", "_ゴシック", ...).
    std::optional<int> size;              ///< Size in pixels.
    std::optional<uint32_t> color;        ///< 0xRRGGBB.
    std::optional<double> letterSpacing;  ///< Extra pixels between letters (negative tightens).
    std::optional<TextAlign> align;       ///< Paragraph alignment.

    /// The format of a new field: the Japanese face, size 12, black, no spacing, left.
    static TextFormat defaults();
    /// This format with every member that `over` sets taken from `over`.
    TextFormat merged(const TextFormat& over) const;
    /// Members that `other` holds with another value become unset (the common part of two formats).
    TextFormat common(const TextFormat& other) const;
    bool operator==(const TextFormat&) const = default;
};

}  // namespace rt
