/*
 * Points act as row vectors here, so an appended operation is multiplied on the right; scale() and
 * rotate() each build a small matrix and leave the product to concat(). inverted() only reads its
 * matrix, while invert() stores that result back.
 */
#include "runtime/Matrix.h"

#include <algorithm>
#include <cmath>

namespace rt {

void Matrix::concat(const Matrix& m) {
    // The old values are needed throughout: b still uses the old a after a has been overwritten.
    const Matrix t = *this;
    a = t.a * m.a + t.b * m.c;
    b = t.a * m.b + t.b * m.d;
    c = t.c * m.a + t.d * m.c;
    d = t.c * m.b + t.d * m.d;
    tx = t.tx * m.a + t.ty * m.c + m.tx;
    ty = t.tx * m.b + t.ty * m.d + m.ty;
}

Matrix Matrix::inverted() const {
    const double det = a * d - b * c;
    if (det == 0) {
        // Singular: no inverse exists; answer a transform that collapses everything onto -translation.
        return Matrix(0, 0, 0, 0, -tx, -ty);
    }
    Matrix r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Undoes the translation after the linear part: with scale 2 and tx 10, r.a is 0.5 and r.tx is
    // -5, so 10 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

void Matrix::invert() {
    *this = inverted();
}

void Matrix::scale(double sx, double sy) {
    concat(Matrix(sx, 0, 0, sy, 0, 0));
}

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::createBox(double sx, double sy, double radians, double dx, double dy) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    a = sx * cs;
    b = sx * sn;
    c = -sy * sn;
    d = sy * cs;
    tx = dx;
    ty = dy;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    // Rotation can make any corner the extreme one: a quarter turn of a 10 by 20 rectangle at the
    // origin gives {-20, 0, 20, 10}.
    const Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                        transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        rr = std::max(rr, q.x);
        t = std::min(t, q.y);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace rt
