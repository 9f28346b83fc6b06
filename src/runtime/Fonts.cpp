/*
 * Turns a face name into a family list for Pango: a name in the shared alias set becomes the
 * Japanese family alone, and other names get it appended as fallback. The alias set and default
 * face can change while running, but the Japanese family is chosen on first use and then kept.
 */
#include "runtime/Fonts.h"

#include <pango/pangocairo.h>

#include <set>

namespace rt {

namespace {
std::set<std::string>& aliases() {
    static std::set<std::string> a = {"",           "_ゴシック",    "_sans",     "_serif",      "_typewriter",
                                      "游ゴシック", "游ゴシック体", "IPAGothic", "IPAゴシック", "sans",
                                      "sans-serif"};
    return a;
}
std::string& defaultFaceRef() {
    static std::string f = "IPAGothic";
    return f;
}
bool installed(PangoFontMap* map, const char* name) {
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(map, &families, &n);
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), name) == 0;
    // Only the array is the caller's to free; the families in it belong to the font map.
    g_free(families);
    return found;
}
}  // namespace

const std::string& Fonts::japaneseFamily() {
    static const std::string family = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        return std::string(installed(map, "Noto Sans CJK JP") ? "Noto Sans CJK JP" : "IPAGothic");
    }();
    return family;
}

const std::string& Fonts::defaultFace() {
    return defaultFaceRef();
}
void Fonts::setDefaultFace(std::string face) {
    defaultFaceRef() = std::move(face);
}
void Fonts::addAlias(const std::string& face) {
    aliases().insert(face);
}

std::string Fonts::family(const std::string& face) {
    // The match is exact, including case: "Sans" is not in the initial set and gives "Sans,"
    // followed by the Japanese family.
    if (aliases().count(face)) return japaneseFamily();
    return face + "," + japaneseFamily();
}

}  // namespace rt
