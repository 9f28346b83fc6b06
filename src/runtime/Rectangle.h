#pragma once
#include "runtime/Point.h"

namespace rt {

/// An axis-aligned rectangle: top-left corner and size. Empty when width or height is not positive.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    /// True when width or height is not positive.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    /// True when (px, py) lies inside (left and top edges included, right and bottom excluded).
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    /// True when `r` lies wholly inside this rectangle.
    bool containsRect(const Rectangle& r) const;
    /// True when the two rectangles overlap in an area.
    bool intersects(const Rectangle& r) const;
    /// The overlap of the two rectangles; empty (0,0,0,0) when they do not overlap.
    Rectangle intersection(const Rectangle& r) const;
    /// The smallest rectangle holding both; an empty operand is ignored.
    Rectangle unionRect(const Rectangle& r) const;
    /// Moves the rectangle by (dx, dy).
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    /// Grows the rectangle by dx on the left and right and dy on the top and bottom.
    void inflate(double dx, double dy) {
        x -= dx;
        y -= dy;
        width += 2 * dx;
        height += 2 * dy;
    }
    bool operator==(const Rectangle& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace rt
