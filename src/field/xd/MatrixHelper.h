#pragma once
#include <array>
#include <optional>

#include "runtime/Matrix.h"
#include "runtime/Point.h"

namespace rt {
class DisplayObject;
}

namespace city {

/// Static matrix helpers of the pan and pinch-zoom controller.
class MatrixHelper {
public:
    /// Finger 0's start point, finger 1's start point, finger 0's current point, finger 1's current point.
    using PointArray = std::array<std::optional<rt::Point>, 4>;

    /// No matrix for two fingers (finger 1's start and current points both present) or when finger 0's
    /// points are missing; otherwise `slideMatrix` of finger 0's start and current points.
    static std::optional<rt::Matrix> deltaMatrixArray(const PointArray& a, double easing = 1);
    /// The pure translation by (p2 - p1) x easing.
    static rt::Matrix slideMatrix(const rt::Point& p1, const rt::Point& p2, double easing = 1);
    /// The matrix whose x axis is the base line p1 -> p2 (its length resized to `scale` when that is not 0),
    /// rotated along it or not, translated to p1; no matrix when p1 equals p2.
    static std::optional<rt::Matrix> matrixFromBaseLine(const rt::Point& p1, const rt::Point& p2, bool isRotate,
                                                        double scale = 0);
    /// The position of a display object as a point.
    static rt::Point location(const rt::DisplayObject& d);
    /// The pure translation to p.
    static rt::Matrix resetMatrix(const rt::Point& p);
};

}  // namespace city
