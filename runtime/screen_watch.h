#pragma once
#include <cstdint>

namespace rt {

class Renderer;
class Stage;

// Tells whether what the stage shows differs from what was last drawn, so the
// window draws and presents only then. It looks at what a renderer would
// draw (each visible object's place through its ancestors, alpha, colour,
// blur, mask, frame drawing, text and caret) rather than at what was set: a
// property set to the value it had, or a clip looping over frames that draw
// the same, is no change.
class ScreenWatch {
 public:
  // True the first time and whenever the screen differs from the last call's.
  bool changed(const Stage& stage);
  // Has the renderer draw the stage if it changed; true when it drew.
  bool draw(const Stage& stage, Renderer& renderer);
  // The next call reports a change (the window was exposed or resized).
  void invalidate() { known_ = false; }

 private:
  bool known_ = false;
  std::uint64_t last_ = 0;
};

// A digest of what the stage shows now.
std::uint64_t screenDigest(const Stage& stage);

}  // namespace rt
