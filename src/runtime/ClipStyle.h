#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rt {

/// The placeholder art's style sheet, shared by every clip (data/clips/style.json): named colours
/// (among them one per building category), the corner radius of rounded boxes, the face and the
/// named text sizes. Clip data refers to these by name, so the whole game looks like one game.
class ClipStyle {
public:
    /// A style with the built-in values (used when style.json is missing).
    ClipStyle();
    /// Reads the style from JSON text; members it lacks keep their built-in values. False on a parse error.
    bool parse(const std::string& json, std::string* error = nullptr);

    /// A colour: "#RRGGBB" (or "0xRRGGBB") literally, else a style colour name; nothing when unknown.
    std::optional<uint32_t> color(const std::string& nameOrHex) const;
    /// The colour of building category 1..4 or 99 (the mayor's house); the panel colour for others.
    uint32_t categoryColor(int category) const;
    /// A size: a named text size of the style; nothing when unknown.
    std::optional<int> textSize(const std::string& name) const;
    /// Corner radius of rounded boxes.
    double cornerRadius() const { return cornerRadius_; }
    /// Face of text that names none.
    const std::string& font() const { return font_; }
    /// Size of text that names none.
    int defaultTextSize() const { return defaultTextSize_; }
    /// Colour of text that names none.
    uint32_t defaultTextColor() const { return defaultTextColor_; }

private:
    std::map<std::string, uint32_t> colors_;
    std::map<std::string, int> sizes_;
    std::map<int, std::string> categoryNames_;
    double cornerRadius_ = 16;
    std::string font_ = "IPAGothic";
    int defaultTextSize_ = 22;
    uint32_t defaultTextColor_ = 0x3A2E1F;
};

}  // namespace rt
