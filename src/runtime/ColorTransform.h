#pragma once
#include <cstdint>

namespace rt {

/// Per-channel colour change: channel' = channel * multiplier + offset, clamped to 0..255.
/// Offsets are in 0..255 units; multipliers usually 0..1.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    /// Combines `inner` into this: the result applies `inner` first, then this transform
    /// (a parent's transform concatenated with its child's gives the child's on-screen transform).
    void concat(const ColorTransform& inner);
    /// `outer` applied after `inner`.
    static ColorTransform combine(const ColorTransform& outer, const ColorTransform& inner) {
        ColorTransform r = outer;
        r.concat(inner);
        return r;
    }
    /// Sets the colour offsets to the RGB of `rgb` and the colour multipliers to 0 (a solid tint).
    void setColor(uint32_t rgb);
    /// The RGB of the offsets.
    uint32_t color() const;
    /// True when red, green and blue are unchanged (alpha may still be scaled).
    bool colorIsIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    /// True when nothing changes.
    bool isIdentity() const { return colorIsIdentity() && alphaMultiplier == 1; }
    /// Applies the transform to one non-premultiplied ARGB pixel.
    uint32_t apply(uint32_t argb) const;
    bool operator==(const ColorTransform& o) const {
        return redMultiplier == o.redMultiplier && greenMultiplier == o.greenMultiplier &&
               blueMultiplier == o.blueMultiplier && alphaMultiplier == o.alphaMultiplier && redOffset == o.redOffset &&
               greenOffset == o.greenOffset && blueOffset == o.blueOffset && alphaOffset == o.alphaOffset;
    }
};

}  // namespace rt
