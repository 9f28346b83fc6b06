/*
 * Turns the colour and size names used by clip data into numbers. The constructor fills three maps
 * with built-in entries, and parse lays the members of a JSON object over them, skipping an entry
 * of the wrong type without giving up the rest. A category's colour takes two steps, from number
 * to name and from name to colour, so recolouring a name also recolours the categories that use
 * it.
 */
#include "runtime/ClipStyle.h"

#include <nlohmann/json.hpp>

namespace rt {

namespace {
// Needs exactly six hex digits after "#" or "0x"; "#FFF" gives nothing, which lets the caller try
// the text as a name.
std::optional<uint32_t> hexColor(const std::string& s) {
    std::string h;
    if (s.size() == 7 && s[0] == '#')
        h = s.substr(1);
    else if (s.size() == 8 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        h = s.substr(2);
    else
        return std::nullopt;
    uint32_t v = 0;
    for (char c : h) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Earlier digits move up one hex place: 1 then F gives 1 * 16 + 15 = 31. Six digits stay
        // below 2^24, so the value cannot overflow.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}
}  // namespace

ClipStyle::ClipStyle() {
    colors_ = {{"house", 0x6DBF67}, {"shop", 0xF2A541},   {"public", 0x5B9BD5},     {"special", 0xB07CC6},
               {"mayor", 0xE06C5A}, {"panel", 0xFFF7E6},  {"panelLine", 0x8C6D46},  {"titleBar", 0xE9853A},
               {"title", 0xFFFFFF}, {"button", 0x4CAF50}, {"buttonLine", 0x2E7D32}, {"buttonText", 0xFFFFFF},
               {"text", 0x3A2E1F},  {"dim", 0x000000},    {"ground", 0x9CCC65},     {"white", 0xFFFFFF},
               {"black", 0x000000}};
    sizes_ = {{"title", 32}, {"body", 22}, {"button", 26}, {"small", 16}};
    categoryNames_ = {{1, "house"}, {2, "shop"}, {3, "public"}, {4, "special"}, {99, "mayor"}};
}

bool ClipStyle::parse(const std::string& json, std::string* error) {
    // With exceptions switched off, malformed text comes back as a discarded value, tested below,
    // instead of a throw.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "style is not a JSON object";
        return false;
    }
    if (auto it = j.find("colors"); it != j.end() && it->is_object()) {
        for (auto& [name, value] : it->items()) {
            if (!value.is_string()) continue;
            if (auto c = hexColor(value.get<std::string>())) colors_[name] = *c;
        }
    }
    // Text sizes are whole numbers of 1 to 4096 points; others are left out.
    auto textSize = [](const nlohmann::json& v) -> std::optional<int> {
        if (!v.is_number()) return std::nullopt;
        const double d = v.get<double>();
        // The negated test also turns NaN away. Checking the range before the cast keeps the
        // conversion to int defined.
        if (!(d >= 1 && d < 4097)) return std::nullopt;
        return static_cast<int>(d);
    };
    if (auto it = j.find("sizes"); it != j.end() && it->is_object()) {
        for (auto& [name, value] : it->items())
            if (auto n = textSize(value)) sizes_[name] = *n;
    }
    if (auto it = j.find("categories"); it != j.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            if (!value.is_string()) continue;
            try {
                // std::stoi throws on a key that starts with no number or does not fit an int; the
                // catch drops that entry and the loop goes on.
                categoryNames_[std::stoi(key)] = value.get<std::string>();
            } catch (...) {
            }
        }
    }
    if (auto it = j.find("cornerRadius"); it != j.end() && it->is_number()) cornerRadius_ = it->get<double>();
    if (auto it = j.find("font"); it != j.end() && it->is_string()) font_ = it->get<std::string>();
    if (auto it = j.find("textSize"); it != j.end())
        if (auto n = textSize(*it)) defaultTextSize_ = *n;
    // Must follow the merge of "colors", so that the text colour can name a colour defined in the
    // same sheet.
    if (auto it = j.find("textColor"); it != j.end() && it->is_string())
        if (auto c = color(it->get<std::string>())) defaultTextColor_ = *c;
    return true;
}

std::optional<uint32_t> ClipStyle::color(const std::string& nameOrHex) const {
    if (auto c = hexColor(nameOrHex)) return c;
    auto it = colors_.find(nameOrHex);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

uint32_t ClipStyle::categoryColor(int category) const {
    auto it = categoryNames_.find(category);
    if (it != categoryNames_.end())
        if (auto c = color(it->second)) return *c;
    // Reached for an unlisted category and for one whose name is no known colour.
    return color("panel").value_or(0xFFFFFF);
}

std::optional<int> ClipStyle::textSize(const std::string& name) const {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) return std::nullopt;
    return it->second;
}

}  // namespace rt
