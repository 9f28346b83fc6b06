/*
 * Builds the small matrices and points that panning and zooming need; the functions keep no state,
 * and those that may have no answer return an empty optional.
 */
#include "field/xd/MatrixHelper.h"

#include "runtime/DisplayObject.h"

namespace city {

std::optional<rt::Matrix> MatrixHelper::deltaMatrixArray(const PointArray& a, double easing) {
    if (a[1] && a[3]) return std::nullopt;
    if (!a[0] || !a[2]) return std::nullopt;
    return slideMatrix(*a[0], *a[2], easing);
}

rt::Matrix MatrixHelper::slideMatrix(const rt::Point& p1, const rt::Point& p2, double easing) {
    return rt::Matrix(1, 0, 0, 1, (p2.x - p1.x) * easing, (p2.y - p1.y) * easing);
}

std::optional<rt::Matrix> MatrixHelper::matrixFromBaseLine(const rt::Point& p1, const rt::Point& p2, bool isRotate,
                                                           double scale) {
    if (p1 == p2) return std::nullopt;
    rt::Point v = p2.subtract(p1);
    if (scale != 0) {
        // p1 and p2 differ here, so the length is not 0; from (0, 0) to (3, 4) with scale 10, k is
        // 2 and v becomes (6, 8).
        const double k = scale / v.length();
        v = {v.x * k, v.y * k};
    }
    if (isRotate) return rt::Matrix(v.x, v.y, -v.y, v.x, p1.x, p1.y);
    return rt::Matrix(v.x, 0, 0, v.x, p1.x, p1.y);
}

rt::Point MatrixHelper::location(const rt::DisplayObject& d) {
    return {d.x(), d.y()};
}

rt::Matrix MatrixHelper::resetMatrix(const rt::Point& p) {
    return rt::Matrix(1, 0, 0, 1, p.x, p.y);
}

}  // namespace city
