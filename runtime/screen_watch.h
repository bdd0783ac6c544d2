#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/damage.h"

namespace rt {

class Renderer;
class Stage;

// Tells what the stage shows now that differs from what was last drawn, so
// the window draws and presents only that part, and only when there is one.
// It looks at what a renderer would draw (each visible object's place through
// its ancestors, alpha, colour, blur, mask, frame drawing, text and caret)
// rather than at what was set: a property set to the value it had, or a clip
// looping over frames that draw the same, is no change. The damage is the
// area each object that changed, came or went covered before and covers now;
// a whole frame is drawn the first time, after invalidate(), when objects
// changed their order, or when the damage is over half of the surface.
class ScreenWatch {
 public:
  // Has the renderer draw what changed since the last call; true when it drew.
  bool draw(const Stage& stage, Renderer& renderer);
  // The next call draws a whole frame (the window was exposed or resized).
  void invalidate() { known_ = false; }
  // What the last call drew (empty when it drew nothing).
  const Damage& damage() const { return damage_; }
  // Every change draws the whole frame, as the window did before it drew
  // damaged parts only (benchmarks compare the two).
  void setWholeFrames(bool on) { wholeFrames_ = on; }

 private:
  bool known_ = false;
  bool wholeFrames_ = false;
  int width_ = 0, height_ = 0;
  std::vector<DrawnArea> shown_, next_;  // the last frame's areas, this one's
  std::vector<int> before_;              // per area of this frame: its index in the last one, -1: new
  std::unordered_map<const DisplayObject*, int> shownAt_;
  Damage damage_;
  friend struct ScreenWalk;
};

}  // namespace rt
