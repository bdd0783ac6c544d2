/*
 * Records drawing calls as a list of ops, then answers questions about that list: its bounds, its
 * digest and whether a point hits it. Line and fill settings are copied into an op when it is
 * created, so a later style change leaves recorded ops alone. Path commands gather in the last op
 * while pathOpen_ holds; a style change, endFill or another shape ends that run. Changes to ops_
 * also reset digested_, which lets digest() reuse its cached value until then. Bounds and hit
 * testing share flattenPath, so both see curves as the same line segments.
 */
#include "runtime/graphics.h"

#include <cmath>

#include "runtime/digest.h"

namespace rt {

// Colours and alphas may keep their old values, since lineStyle and beginFill set them again when
// they switch the outline or fill back on.
void Graphics::clear() {
  ops_.clear();
  digested_ = false;
  filling_ = false;
  pathOpen_ = false;
  lineWidth_ = -1;
}

void Graphics::lineStyle(double width, std::uint32_t color, double alpha) {
  lineWidth_ = width;
  lineColor_ = color;
  lineAlpha_ = alpha;
  // An op has one style for its whole path, so the next path command must start a new op.
  pathOpen_ = false;
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
  filling_ = true;
  fillColor_ = color;
  fillAlpha_ = alpha;
  pathOpen_ = false;
}

void Graphics::endFill() {
  filling_ = false;
  pathOpen_ = false;
}

DrawOp Graphics::styled(DrawOp::Kind k) const {
  DrawOp op;
  op.kind = k;
  op.fill = filling_;
  op.fillColor = fillColor_;
  op.fillAlpha = fillAlpha_;
  op.lineWidth = lineWidth_;
  op.lineColor = lineColor_;
  op.lineAlpha = lineAlpha_;
  return op;
}

// The pointer goes into ops_ and holds only until the vector next grows. The last op's kind is
// checked as well as the flag because add() appends without clearing pathOpen_.
DrawOp* Graphics::openPath() {
  digested_ = false;
  if (!pathOpen_ || ops_.empty() || ops_.back().kind != DrawOp::Path) {
    ops_.push_back(styled(DrawOp::Path));
    pathOpen_ = true;
  }
  return &ops_.back();
}

void Graphics::moveTo(double x, double y) { openPath()->path.push_back({PathCmd::MoveTo, x, y, 0, 0}); }

void Graphics::lineTo(double x, double y) {
  DrawOp* op = openPath();
  // A path that opens with a line starts from the origin: lineTo(10, 0) alone records MoveTo(0,
  // 0), then LineTo(10, 0).
  if (op->path.empty()) op->path.push_back({PathCmd::MoveTo, 0, 0, 0, 0});
  op->path.push_back({PathCmd::LineTo, x, y, 0, 0});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  DrawOp* op = openPath();
  if (op->path.empty()) op->path.push_back({PathCmd::MoveTo, 0, 0, 0, 0});
  op->path.push_back({PathCmd::CurveTo, x, y, cx, cy});
}

void Graphics::drawRect(double x, double y, double w, double h) {
  DrawOp op = styled(DrawOp::Rect);
  op.x = x, op.y = y, op.w = w, op.h = h;
  ops_.push_back(op);
  digested_ = false;
  pathOpen_ = false;
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  DrawOp op = styled(DrawOp::Ellipse);
  op.x = x, op.y = y, op.w = w, op.h = h;
  ops_.push_back(op);
  digested_ = false;
  pathOpen_ = false;
}

void Graphics::drawText(double x, double y, double w, double h, std::string text, double size, std::uint32_t color,
                        bool bold) {
  // Built from the defaults rather than styled(), so the current fill and outline don't apply and
  // bounds() adds no outline margin.
  DrawOp op;
  op.kind = DrawOp::Text;
  op.x = x, op.y = y, op.w = w, op.h = h;
  op.text = std::move(text);
  op.fontSize = size;
  op.textColor = color;
  op.bold = bold;
  ops_.push_back(op);
  digested_ = false;
  pathOpen_ = false;
}

std::vector<std::vector<Point>> flattenPath(const std::vector<PathCmd>& path) {
  std::vector<std::vector<Point>> polys;
  Point cur{0, 0};
  for (const PathCmd& c : path) {
    if (c.kind == PathCmd::MoveTo || polys.empty()) {
      polys.push_back({});
      if (c.kind != PathCmd::MoveTo) polys.back().push_back(cur);
    }
    if (c.kind == PathCmd::MoveTo) {
      polys.back().push_back({c.x, c.y});
    } else if (c.kind == PathCmd::LineTo) {
      polys.back().push_back({c.x, c.y});
    } else {
      constexpr int kSteps = 12;
      for (int i = 1; i <= kSteps; ++i) {
        // From (0, 0) with control (10, 0) to (10, 10), t = 0.5 gives (7.5, 2.5). Counting starts
        // at 1 because the start point is already in the polygon.
        double t = static_cast<double>(i) / kSteps, u = 1 - t;
        polys.back().push_back(
            {u * u * cur.x + 2 * u * t * c.cx + t * t * c.x, u * u * cur.y + 2 * u * t * c.cy + t * t * c.y});
      }
    }
    cur = {c.x, c.y};
  }
  return polys;
}

std::uint64_t Graphics::digest() const {
  if (digested_) return digest_;
  Digest d;
  d.value(ops_.size());
  for (const DrawOp& o : ops_) {
    d.value(o.kind);
    // Fields are copied into arrays of one type so that padding, and the pointers inside strings
    // and vectors, stay out of the digest. A field added to DrawOp must be added here too, or
    // changing it goes unnoticed.
    const double box[] = {o.x, o.y, o.w, o.h, o.radius, o.fillAlpha, o.lineWidth, o.lineAlpha, o.fontSize};
    d.bytes(box, sizeof box);
    const std::uint32_t colours[] = {o.fillColor, o.lineColor, o.textColor};
    d.bytes(colours, sizeof colours);
    const bool flags[] = {o.fill, o.bold, o.centered, o.debug};
    d.bytes(flags, sizeof flags);
    d.value(o.path.size());
    for (const PathCmd& c : o.path) {
      const double p[] = {c.x, c.y, c.cx, c.cy};
      d.value(c.kind);
      d.bytes(p, sizeof p);
    }
    d.text(o.text);
    d.text(o.word);
  }
  digest_ = d.result();
  digested_ = true;
  return digest_;
}

Rect Graphics::bounds() const {
  BoundsBuilder bb;
  for (const DrawOp& op : ops_) {
    // An outline straddles the edge: a 10 x 10 rectangle with line width 4 measures 14 x 14.
    double half = op.lineWidth > 0 ? op.lineWidth / 2 : 0;
    if (op.kind == DrawOp::Path) {
      for (const auto& poly : flattenPath(op.path))
        for (Point p : poly) {
          bb.add(p.x - half, p.y - half);
          bb.add(p.x + half, p.y + half);
        }
    } else {
      bb.add(op.x - half, op.y - half);
      bb.add(op.x + op.w + half, op.y + op.h + half);
    }
  }
  return bb.rect();
}

namespace {
bool insidePolygons(const std::vector<std::vector<Point>>& polys, double x, double y) {
  bool inside = false;  // even-odd over all sub-paths
  for (const auto& poly : polys) {
    std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point& a = poly[i];
      const Point& b = poly[j];
      // Only an edge with ends on different sides of the line through y counts, so b.y - a.y is
      // never zero here. For (5, 5) in a square from 0 to 10, just the right edge crosses beyond
      // x, giving one flip: inside.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}
}  // namespace

// Outlines don't count as hits, while text and pictures answer over their whole box whatever their
// fill.
bool Graphics::hitTest(double x, double y) const {
  for (const DrawOp& op : ops_) {
    switch (op.kind) {
      case DrawOp::Rect:
        if (op.fill && Rect{op.x, op.y, op.w, op.h}.contains(x, y)) return true;
        break;
      case DrawOp::Ellipse: {
        // A zero width or height would divide by zero below.
        if (!op.fill || op.w <= 0 || op.h <= 0) break;
        double rx = op.w / 2, ry = op.h / 2;
        double dx = (x - op.x - rx) / rx, dy = (y - op.y - ry) / ry;
        if (dx * dx + dy * dy <= 1.0) return true;
        break;
      }
      case DrawOp::Path:
        if (op.fill && insidePolygons(flattenPath(op.path), x, y)) return true;
        break;
      case DrawOp::Text:
      case DrawOp::Picture:
        if (Rect{op.x, op.y, op.w, op.h}.contains(x, y)) return true;
        break;
    }
  }
  return false;
}

namespace {
bool& debugDrawingSetting() {
  static bool on = false;
  return on;
}
}  // namespace

bool debugDrawing() { return debugDrawingSetting(); }
void setDebugDrawing(bool on) { debugDrawingSetting() = on; }

}  // namespace rt
