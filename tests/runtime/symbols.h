#pragma once
// Small builders for symbols made in code, so that tests state timelines compactly.
#include <memory>
#include <string>
#include <vector>

#include "runtime/symbol.h"

namespace testsym {

inline std::shared_ptr<rt::Symbol> clip(int frames, const std::string& id = "clip") {
  auto s = std::make_shared<rt::Symbol>();
  s->id = id;
  s->kind = rt::Kind::Clip;
  s->totalFrames = frames;
  return s;
}

// A clip that draws a filled box, so the pointer can hit it.
inline std::shared_ptr<rt::Symbol> box(int frames, double w = 100, double h = 100, const std::string& id = "box") {
  auto s = clip(frames, id);
  rt::Graphics g;
  g.beginFill(0x3366CC);
  g.drawRect(0, 0, w, h);
  g.endFill();
  s->drawings.push_back({1, g});
  return s;
}

inline rt::Placement place(std::shared_ptr<const rt::Symbol> sym, const std::string& name, int first, int last,
                           int depth, double x = 0, double y = 0) {
  rt::Placement p;
  p.symbol = std::move(sym);
  p.name = name;
  p.first = first;
  p.last = last;
  p.depth = depth;
  rt::PlacementKey k;
  k.frame = first;
  k.x = x;
  k.y = y;
  p.keys.push_back(k);
  return p;
}

}  // namespace testsym
