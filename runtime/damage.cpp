/*
 * Works out which surface pixels a frame redraws, as whole-pixel rectangles. Bounds are rounded
 * outwards by PixelRect::around, or by groupArea for objects drawn apart, and compositingOf
 * decides which objects those are. Damage gathers rectangles, cuts them to the surface and merges
 * them until none overlap; once full, it ignores additions.
 */
#include "runtime/damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/container.h"
#include "runtime/display_object.h"

namespace rt {

namespace {
// More rectangles than this are drawn as the one that holds them all: each
// costs a clip rectangle and an upload of its own.
constexpr std::size_t kMostRects = 8;

int floorToInt(double v) {
  // Written as a negation so that NaN, which fails the comparison, takes the limit too. ceilToInt
  // sends it to the upper limit, so an undefined cast is avoided and the rectangle grows.
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int>(std::floor(v));
}
int ceilToInt(double v) {
  if (!(v < 1e9)) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(std::ceil(v));
}
}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::around(const Rect& r, int margin) {
  int x0 = floorToInt(r.x) - margin, y0 = floorToInt(r.y) - margin;
  int x1 = ceilToInt(r.right()) + margin, y1 = ceilToInt(r.bottom()) + margin;
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect groupArea(const Rect& b, double bx, double by) {
  // The same arithmetic as the area the cairo renderer pushes for a group.
  int x = floorToInt(b.x - bx - 2), y = floorToInt(b.y - by - 2);
  // With b.x 10.5, b.w 20 and bx 4, x is 4 and w is 33: pixels 4 to 37 hold the blurred span 6.5
  // to 34.5.
  int w = ceilToInt(b.w + 2 * bx) + 5, h = ceilToInt(b.h + 2 * by) + 5;
  return {x, y, std::max(0, w), std::max(0, h)};
}

Compositing compositingOf(const DisplayObject& o, double alpha, std::size_t ownOps) {
  Compositing c;
  for (const Filter& f : o.filters)
    if (f.kind == Filter::Blur) {
      c.blurX = std::max(c.blurX, f.blurX);
      c.blurY = std::max(c.blurY, f.blurY);
      c.quality = std::max(c.quality, f.quality);
    }
  c.blur = c.blurX >= 2 || c.blurY >= 2;
  bool hasChildren = o.isContainer() && static_cast<const Container&>(o).numChildren() > 0;
  // A single shape can take its alpha directly; several overlapping ones would show through each
  // other, so they are drawn together first.
  c.group = c.blur || (alpha < 1 && (hasChildren || ownOps > 1 || o.kind() == Kind::Text));
  return c;
}

Damage Damage::whole(int w, int h) {
  Damage d(w, h);
  d.full_ = true;
  d.rects_ = {PixelRect{0, 0, w, h}};
  return d;
}

void Damage::add(PixelRect r) {
  if (full_) return;
  r = r.intersected({0, 0, width_, height_});
  if (r.empty()) return;
  // A union can reach rectangles that r alone did not, so the search restarts after each merge:
  // with spans 0..10 and 20..30, adding 5..25 gives 0..25, then 0..30.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i)
      if (rects_[i].intersects(r)) {
        r = r.united(rects_[i]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  rects_.push_back(r);
  if (rects_.size() > kMostRects) {
    PixelRect all;
    for (const PixelRect& p : rects_) all = all.united(p);
    rects_ = {all};
  }
}

long long Damage::area() const {
  long long a = 0;
  for (const PixelRect& r : rects_) a += r.area();
  return a;
}

bool Damage::intersects(const PixelRect& r) const {
  for (const PixelRect& p : rects_)
    if (p.intersects(r)) return true;
  return false;
}

bool Damage::covers(const PixelRect& r) const {
  // A rectangle split between two neighbours counts as not covered, even when together they hold
  // it.
  for (const PixelRect& p : rects_)
    if (p.contains(r)) return true;
  return false;
}

}  // namespace rt
