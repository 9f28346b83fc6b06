#pragma once
#include <cairo.h>

#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    /// Resets to the identity.
    void identity() { *this = Matrix(); }
    /// Appends `m`: the result applies this transform first, then `m`.
    void concat(const Matrix& m);
    /// Replaces this by its inverse (see inverted() for a singular matrix).
    void invert();
    /// The inverse. A singular matrix has none: the answer then maps every point to (-tx, -ty).
    Matrix inverted() const;
    /// True when the matrix can be inverted.
    bool invertible() const { return a * d - b * c != 0; }
    /// Appends a translation.
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    /// Appends a scale about the origin.
    void scale(double sx, double sy);
    /// Appends a rotation by `radians` about the origin.
    void rotate(double radians);
    /// Sets scale, rotation (radians) and translation, in that order of application.
    void createBox(double sx, double sy, double radians = 0, double dx = 0, double dy = 0);
    /// Applies the full transform to a point.
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies the transform without its translation.
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    /// The axis-aligned bounds of the transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;
    /// True for the identity.
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    /// `first` then `second`.
    static Matrix multiply(const Matrix& first, const Matrix& second) {
        Matrix m = first;
        m.concat(second);
        return m;
    }
    /// The same transform as a cairo matrix.
    cairo_matrix_t toCairo() const {
        cairo_matrix_t m;
        cairo_matrix_init(&m, a, b, c, d, tx, ty);
        return m;
    }
    bool operator==(const Matrix& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace rt
