#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 && h <= 0; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool contains(double px, double py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
  bool intersects(const Rect& o) const {
    return x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
  }
};

// Grows a box point by point; starts empty.
struct BoundsBuilder {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
  void add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void add(const Rect& r) {
    add(r.x, r.y);
    add(r.right(), r.bottom());
  }
  bool any() const { return minX <= maxX; }
  Rect rect() const { return any() ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{}; }
};

// A 2D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this applied after m (m first, then this).
  Matrix operator*(const Matrix& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  bool invertible() const { return std::fabs(a * d - b * c) > 1e-12; }
  Matrix inverse() const {
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Rect transformRect(const Rect& r) const {
    BoundsBuilder bb;
    for (Point p : {Point{r.x, r.y}, Point{r.right(), r.y}, Point{r.x, r.bottom()}, Point{r.right(), r.bottom()}}) {
      Point q = apply(p);
      bb.add(q.x, q.y);
    }
    return bb.rect();
  }
};

// Built from the usual components; rotation and skews in degrees. Rotation
// turns both axes; skewX leans the y axis, skewY the x axis.
inline Matrix composeMatrix(double x, double y, double scaleX, double scaleY, double rotation, double skewX,
                            double skewY) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  double sy = (skewY + rotation) * kDeg;
  double sx = (skewX + rotation) * kDeg;
  return {scaleX * std::cos(sy), scaleX * std::sin(sy), -scaleY * std::sin(sx), scaleY * std::cos(sx), x, y};
}

// Where a stage of stageW x stageH sits in a w x h area: scaled to fit,
// centred, bars around it. The window's pointer and its drawing share it.
struct Letterbox {
  double x = 0, y = 0, scale = 1;
  static Letterbox fit(double w, double h, double stageW, double stageH) {
    Letterbox b;
    b.scale = std::max(1e-6, std::min(w / std::max(1.0, stageW), h / std::max(1.0, stageH)));
    b.x = (w - stageW * b.scale) / 2;
    b.y = (h - stageH * b.scale) / 2;
    return b;
  }
};

}  // namespace rt
