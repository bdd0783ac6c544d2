#pragma once
#include <vector>

#include "runtime/display_object.h"
#include "runtime/graphics.h"

namespace rt {

// A button symbol's instance: one drawing per state, and the hit drawing (or the
// up drawing when it has none) that decides where it takes the pointer.
class Button : public DisplayObject {
 public:
  Button() : DisplayObject(Kind::Button) { buttonMode = true; }
  enum State { Up, Over, Down };
  Graphics up, over, down, hit;
  State state = Up;
  bool enabled = true;
  void collectDrawing(std::vector<const Graphics*>& out) const override;
  const Graphics& hitGraphics() const;
};

}  // namespace rt
