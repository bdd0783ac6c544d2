#pragma once
#include <string>
#include <vector>

#include "runtime/display.h"
#include "runtime/geometry.h"
#include "runtime/graphics.h"
#include "runtime/renderer.h"

namespace rt {

// One drawn op as the screen would show it.
struct DrawnOp {
  const DisplayObject* object = nullptr;
  std::string path;  // instance names from the stage down, joined by dots (unnamed: "?")
  DrawOp op;         // captions filled in; a text field shows as a Text op with what it displays
  bool field = false;   // drawn for a text field
  std::string markup;   // a field's HTML as the markup it is shown with
  bool caret = false;   // a focused input field's caret is drawn
  Matrix matrix;        // local to stage
  double alpha = 1;     // through every ancestor
  ColorTransform color; // through every ancestor
  bool masked = false;  // a mask limits it
  double blurX = 0, blurY = 0;  // the largest blur on it or an ancestor
};

// A renderer that keeps a trace of what it drew, for tests.
class RecordingRenderer : public Renderer {
 public:
  void render(const Stage& stage) override;
  // The trace is of the whole frame still; the damage asked for is kept.
  void renderDamage(const Stage& stage, const Damage& damage) override;
  const std::vector<DrawnOp>& ops() const { return ops_; }
  // Frames drawn since it was made.
  int frames() const { return frames_; }
  // The rectangles the last frame was asked to draw (the whole surface for a whole frame).
  const std::vector<PixelRect>& damaged() const { return damaged_; }
  bool lastWhole() const { return whole_; }
  // The first op drawn for an object whose path ends with the given one.
  const DrawnOp* find(const std::string& path) const;
  // Every op whose text contains the given text.
  std::vector<const DrawnOp*> withText(const std::string& text) const;
  // Every picture op showing the word (by its vocabulary id).
  std::vector<const DrawnOp*> withPicture(const std::string& word) const;

 private:
  std::vector<DrawnOp> ops_;
  int frames_ = 0;
  std::vector<PixelRect> damaged_;
  bool whole_ = false;
};

}  // namespace rt
