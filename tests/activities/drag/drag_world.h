#pragma once
// The page test host with the drag-and-drop kind registered, and the pointer
// moves of a child dragging a piece.
#include <string>

#include "activities/drag/drag_activity.h"
#include "activities/drag/register.h"
#include "runtime/clip.h"
#include "runtime/stage.h"
#include "tests/player/page_world.h"

namespace dragtest {

class DragWorld : public playertest::World {
 public:
  explicit DragWorld(std::string contentDir = playertest::testContentDir()) : World(std::move(contentDir)) {
    drag::registerKind(registry, activities, ctx);
  }

  rt::FieldStore& fields() { return movie()->fields(); }
  drag::DragDropActivity* engine() {
    return page() ? dynamic_cast<drag::DragDropActivity*>(page()->activity()) : nullptr;
  }
  rt::DisplayObject* obj(const std::string& name) { return root()->getChildByName(name); }
  rt::Point at(const std::string& name) { return obj(name)->localToGlobal({0, 0}); }
  rt::Stage& stage() { return driver.stage(); }

  // Presses where the piece's origin lies, moves the pointer in two steps to
  // the stage point and lets go there.
  void press(const std::string& piece) {
    rt::Point p = at(piece);
    stage().pointerMove(p.x, p.y);
    stage().pointerDown(p.x, p.y);
  }
  void moveTo(double x, double y) {
    rt::Point from = stage().pointer();
    stage().pointerMove((from.x + x) / 2, (from.y + y) / 2);
    stage().pointerMove(x, y);
  }
  void releaseAt(double x, double y) { stage().pointerUp(x, y); }
  void dragTo(const std::string& piece, double x, double y) {
    press(piece);
    moveTo(x, y);
    releaseAt(x, y);
  }
  // Lets the piece go with its origin on the target's origin moved by dx, dy.
  void dropNear(const std::string& piece, const std::string& target, double dx = 0, double dy = 0) {
    rt::Point t = at(target);
    dragTo(piece, t.x + dx, t.y + dy);
  }
  int frameOf(const std::string& name) {
    rt::DisplayObject* o = obj(name);
    return o && o->asClip() ? o->asClip()->currentFrame() : 0;
  }
  bool playing(const std::string& name) {
    rt::DisplayObject* o = obj(name);
    return o && o->asClip() && o->asClip()->isPlaying();
  }
  std::string label(const std::string& name) {
    rt::DisplayObject* o = obj(name);
    return o && o->asClip() ? o->asClip()->currentLabel() : std::string();
  }
  std::size_t reports() const {
    std::size_t n = 0;
    for (const auto& r : http.requests()) n += r.body.find("registraTiempo") != std::string::npos;
    return n;
  }
};

}  // namespace dragtest
