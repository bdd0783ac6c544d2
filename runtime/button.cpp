/*
 * Chooses a button's drawing by state, using the up drawing when the state's own is empty, and its
 * hit drawing.
 */
#include "runtime/button.h"

namespace rt {

void Button::collectDrawing(std::vector<const Graphics*>& out) const {
  const Graphics* g = &up;
  if (state == Down && !down.empty()) g = &down;
  else if (state == Over && !over.empty()) g = &over;
  if (!g->empty()) out.push_back(g);
  DisplayObject::collectDrawing(out);
}

const Graphics& Button::hitGraphics() const { return hit.empty() ? up : hit; }

}  // namespace rt
