#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

class DisplayObject;

/// Recorded vector drawing of a Shape or Sprite: solid fills and strokes over paths of lines,
/// quadratic curves, rectangles, rounded rectangles, circles, ellipses and polygons.
/// Bounds and shape hit tests are computed from the recorded commands.
class Graphics {
public:
    Graphics() = default;
    /// Copies the drawing; the copy belongs to no display object.
    Graphics(const Graphics& o);
    /// Replaces the drawing; the owner stays.
    Graphics& operator=(const Graphics& o);
    /// The display object that shows this drawing (told of every change).
    void setOwner(DisplayObject* owner) { owner_ = owner; }

    /// Starts a solid fill (colour 0xRRGGBB, alpha 0..1) for the drawing that follows.
    void beginFill(uint32_t color, double alpha = 1);
    /// Ends the current fill.
    void endFill();
    /// Sets the stroke for the drawing that follows; thickness < 0 (or NaN) switches strokes off.
    void lineStyle(double thickness = -1, uint32_t color = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// Quadratic curve through control point (cx, cy) to (x, y).
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    /// Rectangle with corner ellipses of ellipseW x ellipseH (ellipseH defaults to ellipseW).
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double radius);
    /// Ellipse inside the box (x, y, w, h).
    void drawEllipse(double x, double y, double w, double h);
    /// Closed polygon through `points`.
    void drawPolygon(const std::vector<Point>& points);
    /// Drops every command.
    void clear();

    /// True when nothing is recorded.
    bool empty() const { return shapes_.empty(); }
    /// Bounds in local space; with `strokes` the stroke widths are included.
    Rectangle bounds(bool strokes = true) const;
    /// True when the drawing is one opaque filled rectangle without a stroke, given in `rect`
    /// (local space): inside its edges every pixel shows the one colour.
    bool solidRect(Rectangle& rect) const;
    /// Whether the local point lies inside a fill or on a stroke.
    bool hitTest(double x, double y) const;
    /// Paints into `cr` (its matrix maps local space), colours changed by `ct`, opacity scaled by `alpha`.
    void render(cairo_t* cr, const ColorTransform& ct, double alpha, cairo_antialias_t aa) const;

private:
    enum class Op : uint8_t { Move, Line, Curve, Close, Rect, Arc };
    struct Cmd {
        Op op;
        double v[6];
    };
    struct Shape {
        bool fill = false;
        uint32_t fillColor = 0;
        double fillAlpha = 1;
        double lineWidth = -1;
        uint32_t lineColor = 0;
        double lineAlpha = 1;
        std::vector<Cmd> cmds;
    };
    Shape& current();
    void push(Op op, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0, double f = 0);
    void appendPath(cairo_t* cr, const Shape& s) const;
    void invalidate();

    std::vector<Shape> shapes_;
    bool open_ = false;  // the last shape still takes commands
    bool fill_ = false;
    uint32_t fillColor_ = 0;
    double fillAlpha_ = 1;
    double lineWidth_ = -1;
    uint32_t lineColor_ = 0;
    double lineAlpha_ = 1;
    Point pen_;
    mutable bool boundsValid_ = false;
    mutable Rectangle bounds_, rect_;
    mutable bool hasContent_ = false;
    DisplayObject* owner_ = nullptr;
};

}  // namespace rt
