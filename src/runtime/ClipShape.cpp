/*
 * Draws one shape into a Graphics by setting the line, opening a fill if there is one, issuing the
 * outline and closing both again.
 */
#include "runtime/ClipShape.h"

#include "runtime/Graphics.h"

namespace rt {

void ClipShape::drawInto(Graphics& g) const {
    if (line)
        g.lineStyle(lineWidth, *line, lineAlpha);
    else
        g.lineStyle();
    // A polyline is open, so its fill colour is ignored.
    const bool filled = fill && kind != Kind::Polyline;
    if (filled) g.beginFill(*fill, fillAlpha);
    switch (kind) {
        case Kind::Rect:
            if (radius > 0)
                g.drawRoundRect(v[0], v[1], v[2], v[3], radius * 2);
            else
                g.drawRect(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Circle:
            g.drawCircle(v[0], v[1], v[2]);
            break;
        case Kind::Ellipse:
            g.drawEllipse(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Polygon: {
            std::vector<Point> pts;
            // Takes the numbers in pairs; an odd one at the end is ignored, so 7 numbers give 3
            // points.
            for (size_t i = 0; i + 1 < v.size(); i += 2) pts.push_back({v[i], v[i + 1]});
            g.drawPolygon(pts);
            break;
        }
        case Kind::Polyline:
            g.moveTo(v[0], v[1]);
            for (size_t i = 2; i + 1 < v.size(); i += 2) g.lineTo(v[i], v[i + 1]);
            break;
    }
    if (filled) g.endFill();
    // Clears the line so that later drawing does not inherit it.
    g.lineStyle();
}

}  // namespace rt
