#pragma once
#include <string>

namespace rt {

/// Maps the face names used by the art and the code to installed font families. The system face
/// names ("_ゴシック", "_sans", "游ゴシック", ...) and the empty name all map to the Japanese font.
class Fonts {
public:
    /// The installed Japanese family: "Noto Sans CJK JP" where installed, else "IPAGothic".
    static const std::string& japaneseFamily();
    /// The face name a new text field starts with.
    static const std::string& defaultFace();
    /// Replaces the default face (the clip style sheet sets it).
    static void setDefaultFace(std::string face);
    /// A Pango family list for `face`: the Japanese family for an alias, else `face` with the
    /// Japanese family as fallback for glyphs the face lacks.
    static std::string family(const std::string& face);
    /// Makes `face` one more alias of the Japanese family.
    static void addAlias(const std::string& face);
};

}  // namespace rt
