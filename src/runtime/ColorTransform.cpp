/*
 * Combines multiply-and-add colour changes and applies them to single ARGB pixels.
 */
#include "runtime/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace rt {

void ColorTransform::concat(const ColorTransform& in) {
    // Offsets go first because they need the outer multipliers, which the lines below overwrite.
    // An outer multiplier of 0.5 and offset of 10 over an inner offset of 20 gives 10 + 0.5 * 20 =
    // 20.
    redOffset += redMultiplier * in.redOffset;
    greenOffset += greenMultiplier * in.greenOffset;
    blueOffset += blueMultiplier * in.blueOffset;
    alphaOffset += alphaMultiplier * in.alphaOffset;
    redMultiplier *= in.redMultiplier;
    greenMultiplier *= in.greenMultiplier;
    blueMultiplier *= in.blueMultiplier;
    alphaMultiplier *= in.alphaMultiplier;
}

void ColorTransform::setColor(uint32_t rgb) {
    // Alpha's multiplier and offset are left as they were, so a tinted object keeps its
    // transparency.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

uint32_t ColorTransform::color() const {
    auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    // Cuts the fraction off, 127.9 giving 127, whereas color() rounds to the nearest.
    auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(static_cast<long>(v), 0L, 255L)); };
    const uint32_t a = ch(((argb >> 24) & 0xFF) * alphaMultiplier + alphaOffset);
    const uint32_t r = ch(((argb >> 16) & 0xFF) * redMultiplier + redOffset);
    const uint32_t g = ch(((argb >> 8) & 0xFF) * greenMultiplier + greenOffset);
    const uint32_t b = ch((argb & 0xFF) * blueMultiplier + blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace rt
