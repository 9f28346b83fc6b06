#pragma once
#include <cmath>

namespace rt {

/// A point or vector in two dimensions.
struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}

    /// Distance from the origin.
    double length() const { return std::hypot(x, y); }
    /// Sum of two points.
    Point add(const Point& o) const { return {x + o.x, y + o.y}; }
    /// Difference of two points.
    Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
    /// True when both coordinates are equal.
    bool equals(const Point& o) const { return x == o.x && y == o.y; }
    /// Distance between two points.
    static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    /// The point at `f` of the way from `b` to `a` (f = 1 gives a).
    static Point interpolate(const Point& a, const Point& b, double f) {
        return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
    }
    bool operator==(const Point& o) const { return equals(o); }
};

}  // namespace rt
