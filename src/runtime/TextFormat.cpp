/*
 * Builds and combines text formats member by member. Merging a partly set format over a fully set
 * one gives a fully set one again, while common narrows two formats to what they share.
 */
#include "runtime/TextFormat.h"

#include "runtime/Fonts.h"

namespace rt {

TextFormat TextFormat::defaults() {
    TextFormat f;
    f.font = Fonts::defaultFace();
    f.size = 12;
    f.color = 0x000000;
    f.letterSpacing = 0.0;
    f.align = TextAlign::Left;
    return f;
}

TextFormat TextFormat::merged(const TextFormat& over) const {
    TextFormat f = *this;
    if (over.font) f.font = over.font;
    if (over.size) f.size = over.size;
    if (over.color) f.color = over.color;
    if (over.letterSpacing) f.letterSpacing = over.letterSpacing;
    if (over.align) f.align = over.align;
    return f;
}

TextFormat TextFormat::common(const TextFormat& other) const {
    TextFormat f = *this;
    // An unset member differs from a set one, so a member dropped once stays unset when further
    // formats are folded in.
    if (f.font != other.font) f.font.reset();
    if (f.size != other.size) f.size.reset();
    if (f.color != other.color) f.color.reset();
    if (f.letterSpacing != other.letterSpacing) f.letterSpacing.reset();
    if (f.align != other.align) f.align.reset();
    return f;
}

}  // namespace rt
