#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace rt {

// Drawing data: what a shape, a clip's frame or a button state shows. The
// renderer draws it and the pointer hit test follows its filled areas.
struct PathCmd {
  enum Kind { MoveTo, LineTo, CurveTo } kind = MoveTo;
  double x = 0, y = 0;    // end point
  double cx = 0, cy = 0;  // control point of a quadratic curve
};

struct DrawOp {
  enum Kind { Rect, Ellipse, Path, Text, Picture } kind = Rect;
  double x = 0, y = 0, w = 0, h = 0;  // Rect, Ellipse (bounding box), Text and Picture (box)
  double radius = 0;                  // Rect: the radius of its rounded corners (0: square)
  std::vector<PathCmd> path;          // Path
  bool fill = false;
  std::uint32_t fillColor = 0;
  double fillAlpha = 1;
  double lineWidth = -1;  // < 0: no outline; 0: hairline
  std::uint32_t lineColor = 0;
  double lineAlpha = 1;
  std::string text;  // Text: plain text, drawn in the box; Picture: the word's emoji, fitted to the box
  std::string word;  // Picture: the vocabulary's id of the word it shows
  double fontSize = 14;
  std::uint32_t textColor = 0;
  bool bold = false;
  bool centered = true;
  // Text: a developer's caption (a clip's name, the frame it shows): drawn only
  // while debug drawing is on, always recorded.
  bool debug = false;
};

// Debug drawing (`course --debug-draw`): the developer's captions are shown.
bool debugDrawing();
void setDebugDrawing(bool on);

class Graphics {
 public:
  // The run-time drawing interface.
  void clear();
  void lineStyle(double width = -1, std::uint32_t color = 0, double alpha = 1);
  void beginFill(std::uint32_t color, double alpha = 1);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);
  void drawRect(double x, double y, double w, double h);
  void drawEllipse(double x, double y, double w, double h);
  void drawText(double x, double y, double w, double h, std::string text, double size = 14,
                std::uint32_t color = 0, bool bold = false);

  void add(DrawOp op) {
    ops_.push_back(std::move(op));
    digested_ = false;
  }
  const std::vector<DrawOp>& ops() const { return ops_; }
  bool empty() const { return ops_.empty(); }

  // Bounds of everything drawn, outlines included, in local coordinates.
  Rect bounds() const;
  // A digest of every op, worked out once until the drawing changes: the
  // window compares what each visible object draws on every frame.
  std::uint64_t digest() const;
  // True when the local point lies in a filled area (or a text box).
  bool hitTest(double x, double y) const;

 private:
  DrawOp styled(DrawOp::Kind k) const;
  DrawOp* openPath();
  std::vector<DrawOp> ops_;
  bool filling_ = false;
  std::uint32_t fillColor_ = 0;
  double fillAlpha_ = 1;
  double lineWidth_ = -1;
  std::uint32_t lineColor_ = 0;
  double lineAlpha_ = 1;
  bool pathOpen_ = false;
  mutable std::uint64_t digest_ = 0;
  mutable bool digested_ = false;
};

// Flattens a path into polygons (one per moveTo), curves split into segments.
std::vector<std::vector<Point>> flattenPath(const std::vector<PathCmd>& path);

}  // namespace rt
