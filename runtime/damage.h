#pragma once
#include <cstdint>
#include <vector>

#include "runtime/geometry.h"

namespace rt {

class DisplayObject;

// A rectangle of whole surface pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  bool contains(const PixelRect& o) const {
    return !empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  PixelRect united(const PixelRect& o) const;
  PixelRect intersected(const PixelRect& o) const;
  // The pixels a shape inside `r` can touch, `margin` more on every side.
  static PixelRect around(const Rect& r, int margin);
  bool operator==(const PixelRect&) const = default;
};

// Where an object that is drawn apart and then laid on the frame (a blur, or
// transparency over more than one shape) is drawn: its bounds on the surface,
// spread by its blur. Nothing of it or its children lands outside.
PixelRect groupArea(const Rect& surfaceBounds, double blurX, double blurY);

// How an object is laid on the frame, given its alpha through its ancestors
// and the shapes it draws itself.
struct Compositing {
  double blurX = 0, blurY = 0;
  int quality = 1;
  bool blur = false;   // spread over its neighbours: drawn apart, then blurred
  bool group = false;  // drawn apart and laid on with its alpha
};
Compositing compositingOf(const DisplayObject& o, double alpha, std::size_t ownOps);

// What a frame draws, object by object in drawing order, and where: a renderer
// that redraws only part of the surface passes over whatever lies outside it.
struct DrawnArea {
  const DisplayObject* object = nullptr;
  std::uint64_t look = 0;      // a digest of everything that decides its pixels
  PixelRect own;               // its own drawing (a blurred object: its whole blurred area)
  PixelRect all;               // it and its descendants
  std::uint32_t descendants = 0;  // the areas after it that belong to its descendants
  bool blurred = false;
};

// The part of the surface a frame redraws: the whole of it, or a few
// rectangles that do not overlap.
class Damage {
 public:
  Damage() = default;
  Damage(int surfaceWidth, int surfaceHeight) : width_(surfaceWidth), height_(surfaceHeight) {}
  static Damage whole(int surfaceWidth, int surfaceHeight);

  // Adds a rectangle, cut to the surface; rectangles that overlap are merged.
  void add(PixelRect r);
  bool full() const { return full_; }
  bool empty() const { return !full_ && rects_.empty(); }
  // The rectangles to redraw (the whole surface when full).
  const std::vector<PixelRect>& rects() const { return rects_; }
  long long area() const;
  bool intersects(const PixelRect& r) const;
  // One of its rectangles holds the whole of r.
  bool covers(const PixelRect& r) const;
  int surfaceWidth() const { return width_; }
  int surfaceHeight() const { return height_; }

  // What the frame draws, in drawing order, when the one who found the damage knows it.
  const std::vector<DrawnArea>* plan = nullptr;

 private:
  int width_ = 0, height_ = 0;
  bool full_ = false;
  std::vector<PixelRect> rects_;
};

}  // namespace rt
