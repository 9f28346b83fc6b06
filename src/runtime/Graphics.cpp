/*
 * Records drawing calls as a list of shapes, each holding one fill and stroke style and its path
 * commands, and replays them through cairo. Style calls only close the open shape; the next path
 * command opens a new one with the styles then in force. Painting, bounds and hit tests all
 * rebuild the path with the same routine, so they agree on geometry. Bounds are cached until a
 * path command, an assignment or a clear invalidates them, which also tells the owner.
 */
#include "runtime/Graphics.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayObject.h"

namespace rt {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 1 x 1 scratch context for path extents and point-in-path tests, in local units.
cairo_t* scratch() {
    // Created once and shared by every drawing, so each user starts a new path before adding to
    // it. The tiny surface is enough because cairo's path extents and in-fill and in-stroke tests
    // ignore surface size and clipping.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

void setStrokeStyle(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// A colour 0xRRGGBB with opacity `alpha`, changed by `ct`, as cairo source components.
void setColor(cairo_t* cr, uint32_t rgb, double alpha, const ColorTransform& ct, double extraAlpha) {
    auto ch = [](double v) { return std::clamp(v, 0.0, 255.0) / 255.0; };
    const double r = ch(((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset);
    const double g = ch(((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset);
    const double b = ch((rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset);
    // Opacity is taken to 0..255 first because the offset is in that unit: alpha 0.5 with
    // multiplier 1 and offset 51 gives 178.5, which is 0.7. The extra alpha is applied after the
    // clamp.
    const double a = ch(std::clamp(alpha, 0.0, 1.0) * 255 * ct.alphaMultiplier + ct.alphaOffset);
    cairo_set_source_rgba(cr, r, g, b, a * extraAlpha);
}

}  // namespace

// Returns the shape that takes the next command, opening one if a style change closed the last.
// The first command is a move to the pen, so a line continues from where the previous shape
// stopped; a shape with fewer than two commands has therefore drawn nothing.
Graphics::Shape& Graphics::current() {
    if (!open_) {
        Shape s;
        s.fill = fill_;
        s.fillColor = fillColor_;
        s.fillAlpha = fillAlpha_;
        s.lineWidth = lineWidth_;
        s.lineColor = lineColor_;
        s.lineAlpha = lineAlpha_;
        s.cmds.push_back({Op::Move, {pen_.x, pen_.y, 0, 0, 0, 0}});
        shapes_.push_back(std::move(s));
        open_ = true;
    }
    return shapes_.back();
}

// The owner and the cached bounds are left at their defaults, so the copy notifies nobody and
// computes its bounds when first asked.
Graphics::Graphics(const Graphics& o)
    : shapes_(o.shapes_),
      open_(o.open_),
      fill_(o.fill_),
      fillColor_(o.fillColor_),
      fillAlpha_(o.fillAlpha_),
      lineWidth_(o.lineWidth_),
      lineColor_(o.lineColor_),
      lineAlpha_(o.lineAlpha_),
      pen_(o.pen_) {}

Graphics& Graphics::operator=(const Graphics& o) {
    if (this == &o) return *this;
    shapes_ = o.shapes_;
    open_ = o.open_;
    fill_ = o.fill_;
    fillColor_ = o.fillColor_;
    fillAlpha_ = o.fillAlpha_;
    lineWidth_ = o.lineWidth_;
    lineColor_ = o.lineColor_;
    lineAlpha_ = o.lineAlpha_;
    pen_ = o.pen_;
    invalidate();
    return *this;
}

void Graphics::invalidate() {
    boundsValid_ = false;
    if (owner_) owner_->contentChanged();
}

void Graphics::push(Op op, double a, double b, double c, double d, double e, double f) {
    current().cmds.push_back({op, {a, b, c, d, e, f}});
    invalidate();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    // Nothing is recorded yet, so the owner is not told; the colour takes effect with the next
    // path command.
    open_ = false;
    fill_ = true;
    fillColor_ = color & 0xFFFFFF;
    fillAlpha_ = alpha;
}

void Graphics::endFill() {
    open_ = false;
    fill_ = false;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    open_ = false;
    // NaN becomes -1 so that the later sign tests see one "no stroke" value; 0 is kept and means a
    // hairline.
    lineWidth_ = std::isnan(thickness) ? -1 : thickness;
    lineColor_ = color & 0xFFFFFF;
    lineAlpha_ = alpha;
}

void Graphics::moveTo(double x, double y) {
    push(Op::Move, x, y);
    pen_ = {x, y};
}

void Graphics::lineTo(double x, double y) {
    // The push must come before the pen is updated: it may open a shape that starts at the old
    // pen, and otherwise the line would begin at its own end point.
    push(Op::Line, x, y);
    pen_ = {x, y};
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    push(Op::Curve, cx, cy, x, y);
    pen_ = {x, y};
}

void Graphics::drawRect(double x, double y, double w, double h) {
    push(Op::Rect, x, y, w, h);
    pen_ = {x, y};
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    if (ellipseH < 0) ellipseH = ellipseW;
    // Each radius is held to half its side so that corners cannot overlap: a 100 x 40 box with 60
    // x 60 ellipses gets radii 30 and 20.
    const double rx = std::min(std::abs(ellipseW) / 2, std::abs(w) / 2);
    const double ry = std::min(std::abs(ellipseH) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    // The path starts on the top edge and goes round by the right side. Cairo joins each arc to
    // the current point with a line, which supplies the straight edges.
    push(Op::Move, x + rx, y);
    push(Op::Arc, x + w - rx, y + ry, rx, ry, -kPi / 2, 0);
    push(Op::Arc, x + w - rx, y + h - ry, rx, ry, 0, kPi / 2);
    push(Op::Arc, x + rx, y + h - ry, rx, ry, kPi / 2, kPi);
    push(Op::Arc, x + rx, y + ry, rx, ry, kPi, 3 * kPi / 2);
    push(Op::Close);
    pen_ = {x + rx, y};
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    const double rx = w / 2, ry = h / 2;
    // Starts at the rightmost point, where angle 0 lies, so the arc adds no connecting line.
    push(Op::Move, x + w, y + ry);
    push(Op::Arc, x + rx, y + ry, rx, ry, 0, 2 * kPi);
    push(Op::Close);
    pen_ = {x + w, y + ry};
}

void Graphics::drawPolygon(const std::vector<Point>& points) {
    if (points.empty()) return;
    push(Op::Move, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) push(Op::Line, points[i].x, points[i].y);
    push(Op::Close);
    pen_ = points[0];
}

void Graphics::clear() {
    shapes_.clear();
    open_ = false;
    fill_ = false;
    // Both styles are switched off here, so drawing after a clear stays invisible until a fill or
    // line style is set again.
    lineWidth_ = -1;
    pen_ = {};
    invalidate();
}

void Graphics::appendPath(cairo_t* cr, const Shape& s) const {
    for (const Cmd& c : s.cmds) {
        const double* v = c.v;
        switch (c.op) {
            case Op::Move:
                cairo_move_to(cr, v[0], v[1]);
                break;
            case Op::Line:
                cairo_line_to(cr, v[0], v[1]);
                break;
            case Op::Curve: {
                // Quadratic to cubic: control points at 2/3 of the way to the quadratic control point.
                double x0, y0;
                if (cairo_has_current_point(cr)) {
                    cairo_get_current_point(cr, &x0, &y0);
                } else {
                    x0 = v[0], y0 = v[1];
                }
                // Along one axis, a start of 0, control of 30 and end of 60 give cubic control
                // points 20 and 40.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (v[0] - x0), y0 + 2.0 / 3 * (v[1] - y0),
                               v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
                break;
            }
            case Op::Close:
                cairo_close_path(cr);
                break;
            case Op::Rect:
                cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
                break;
            case Op::Arc: {
                // Scaling by zero would put the cairo context into an error state that lasts, and
                // the scratch context is shared by all drawings.
                if (v[2] == 0 || v[3] == 0) break;
                cairo_matrix_t saved;
                cairo_get_matrix(cr, &saved);
                cairo_translate(cr, v[0], v[1]);
                cairo_scale(cr, v[2], v[3]);
                cairo_arc(cr, 0, 0, 1, v[4], v[5]);
                // The unit circle becomes an ellipse through the matrix. Cairo keeps the points
                // already transformed, so restoring it here leaves the path intact and keeps a
                // later stroke from being stretched.
                cairo_set_matrix(cr, &saved);
                break;
            }
        }
    }
}

bool Graphics::solidRect(Rectangle& rect) const {
    if (shapes_.size() != 1) return false;
    const Shape& s = shapes_.front();
    // A shape begins at the pen (a move, which fills nothing).
    if (!s.fill || !(s.fillAlpha >= 1) || s.lineWidth >= 0 || s.cmds.empty() || s.cmds.back().op != Op::Rect)
        return false;
    // Only moves may come before the rectangle; any other command could add area outside it.
    for (size_t i = 0; i + 1 < s.cmds.size(); ++i)
        if (s.cmds[i].op != Op::Move) return false;
    const double* v = s.cmds.back().v;
    if (!(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]))) return false;
    // Negative sizes are turned round: x 10 with width -4 becomes x 6 with width 4.
    rect = Rectangle(std::min(v[0], v[0] + v[2]), std::min(v[1], v[1] + v[3]), std::abs(v[2]), std::abs(v[3]));
    return !rect.isEmpty();
}

// Computes two boxes in one pass, one from the bare paths and one that also takes in stroke
// widths, and keeps both until the next change.
Rectangle Graphics::bounds(bool strokes) const {
    if (!boundsValid_) {
        cairo_t* cr = scratch();
        bool anyB = false, anyR = false;
        double bl = 0, bt = 0, br = 0, bb = 0, rl = 0, rt = 0, rr = 0, rb = 0;
        auto grow = [](bool& any, double& l, double& t, double& r, double& b, double x1, double y1, double x2,
                       double y2) {
            // Skips a box that is empty in both directions, as cairo reports for an empty path; a
            // horizontal or vertical line still counts.
            if (x2 <= x1 && y2 <= y1) return;
            if (!any) {
                l = x1, t = y1, r = x2, b = y2;
                any = true;
                return;
            }
            l = std::min(l, x1), t = std::min(t, y1), r = std::max(r, x2), b = std::max(b, y2);
        };
        for (const Shape& s : shapes_) {
            if (!s.fill && s.lineWidth < 0) continue;
            if (s.cmds.size() < 2) continue;
            cairo_new_path(cr);
            appendPath(cr, s);
            double x1, y1, x2, y2;
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            grow(anyR, rl, rt, rr, rb, x1, y1, x2, y2);
            grow(anyB, bl, bt, br, bb, x1, y1, x2, y2);
            // A line from (0, 0) to (10, 0) with width 4 has a path box of 10 x 0, and round caps
            // widen the stroke box to about (-2, -2)..(12, 2). A hairline adds nothing, as its
            // width depends on the scale.
            if (s.lineWidth > 0) {
                setStrokeStyle(cr, s.lineWidth);
                cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
                grow(anyB, bl, bt, br, bb, x1, y1, x2, y2);
            }
        }
        cairo_new_path(cr);
        rect_ = anyR ? Rectangle(rl, rt, rr - rl, rb - rt) : Rectangle();
        bounds_ = anyB ? Rectangle(bl, bt, br - bl, bb - bt) : Rectangle();
        hasContent_ = anyB;
        boundsValid_ = true;
    }
    return strokes ? bounds_ : rect_;
}

bool Graphics::hitTest(double x, double y) const {
    // This call must come first, since it also refreshes the content flag tested next; the box
    // then rejects far points without building paths.
    const Rectangle b = bounds(true);
    if (!hasContent_ || x < b.x || y < b.y || x > b.right() || y > b.bottom()) return false;
    cairo_t* cr = scratch();
    bool hit = false;
    for (const Shape& s : shapes_) {
        if (s.cmds.size() < 2 || (!s.fill && s.lineWidth < 0)) continue;
        cairo_new_path(cr);
        appendPath(cr, s);
        if (s.fill) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (cairo_in_fill(cr, x, y)) hit = true;
        }
        if (!hit && s.lineWidth >= 0) {
            // Thin strokes are tested as one local unit wide, still within the box checked above.
            setStrokeStyle(cr, std::max(s.lineWidth, 1.0));
            if (cairo_in_stroke(cr, x, y)) hit = true;
        }
        if (hit) break;
    }
    cairo_new_path(cr);
    return hit;
}

void Graphics::render(cairo_t* cr, const ColorTransform& ct, double alpha, cairo_antialias_t aa) const {
    if (shapes_.empty() || alpha <= 0) return;
    cairo_save(cr);
    cairo_set_antialias(cr, aa);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Shape& s : shapes_) {
        if (s.cmds.size() < 2 || (!s.fill && s.lineWidth < 0)) continue;
        cairo_new_path(cr);
        appendPath(cr, s);
        if (s.fill) {
            setColor(cr, s.fillColor, s.fillAlpha, ct, alpha);
            if (s.lineWidth >= 0) {
                // A plain fill would consume the path that the stroke below still needs.
                cairo_fill_preserve(cr);
            } else {
                cairo_fill(cr);
            }
        }
        if (s.lineWidth >= 0) {
            double w = s.lineWidth;
            if (w == 0) {  // a hairline: one device pixel whatever the scale
                double dx = 1, dy = 1;
                cairo_device_to_user_distance(cr, &dx, &dy);
                // At scale 2 one device pixel is 0.5 by 0.5 in local units; the diagonal 0.707
                // divided by the root of 2 gives width 0.5, again one pixel.
                w = std::hypot(dx, dy) / std::sqrt(2.0);
            }
            setStrokeStyle(cr, w);
            setColor(cr, s.lineColor, s.lineAlpha, ct, alpha);
            cairo_stroke(cr);
        }
    }
    // The current path is not part of what cairo saves and restores, so it is cleared by hand.
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace rt
