/*
 * Compares and combines rectangles by their edges, with intersection relying on intersects to rule
 * out empty or merely touching operands before it subtracts.
 */
#include "runtime/Rectangle.h"

#include <algorithm>

namespace rt {

bool Rectangle::containsRect(const Rectangle& r) const {
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const {
    // Strict comparisons, so rectangles that only share an edge do not intersect.
    return !isEmpty() && !r.isEmpty() && r.x < right() && r.right() > x && r.y < bottom() && r.bottom() > y;
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
    if (!intersects(r)) return {};
    const double l = std::max(x, r.x), t = std::max(y, r.y);
    return {l, t, std::min(right(), r.right()) - l, std::min(bottom(), r.bottom()) - t};
}

Rectangle Rectangle::unionRect(const Rectangle& r) const {
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    // (0,0,10,10) and (20,0,5,10) give (0,0,25,10), gap included.
    const double l = std::min(x, r.x), t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

}  // namespace rt
