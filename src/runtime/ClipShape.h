#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace rt {

class Graphics;

/// One vector primitive of clip art, with its fill and stroke (colours already resolved).
struct ClipShape {
    enum class Kind { Rect, Circle, Ellipse, Polygon, Polyline };
    Kind kind = Kind::Rect;
    std::vector<double> v;         ///< Rect/Ellipse: x, y, w, h; Circle: cx, cy, r; Polygon/Polyline: x, y pairs.
    double radius = 0;             ///< Corner radius of a Rect.
    std::optional<uint32_t> fill;  ///< Fill colour 0xRRGGBB, or no fill.
    double fillAlpha = 1;          ///< Fill opacity.
    std::optional<uint32_t> line;  ///< Stroke colour, or no stroke.
    double lineWidth = 1;          ///< Stroke width.
    double lineAlpha = 1;          ///< Stroke opacity.

    /// Records the primitive into `g`.
    void drawInto(Graphics& g) const;
};

}  // namespace rt
