#pragma once
// The page test host with the runner game registered, on a real runner page.
#include <string>
#include <vector>

#include "games/runner/register.h"
#include "games/runner/runner_game.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"
#include "runtime/text_field.h"
#include "tests/player/page_world.h"

namespace runnertest {

class World : public playertest::World {
 public:
  explicit World(std::string contentDir = playertest::realContentDir()) : playertest::World(std::move(contentDir)) {
    runner::registerKind(registry, activities, ctx);
  }
  runner::RunnerGame* game() const {
    return page() ? dynamic_cast<runner::RunnerGame*>(page()->activity()) : nullptr;
  }
  rt::Clip* course() const { return clip("fondo_mc"); }
  int courseFrame() const { return course() ? course()->currentFrame() : 0; }
  rt::Clip* figure() const { return clip("clarice_mc"); }
  std::string look() const { return figure() ? figure()->currentLabel() : std::string(); }
  double field(const std::string& name) const { return movie()->fields().number(name); }
  std::string score() const {
    auto* t = root() ? dynamic_cast<rt::TextField*>(root()->getChildByName("puntaje")) : nullptr;
    return t ? t->text() : std::string("(none)");
  }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  // The first clip of the class on the main timeline now.
  rt::Clip* ofClass(const std::string& symbol) const {
    if (!root()) return nullptr;
    for (const auto& c : root()->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->id == symbol && c->asClip()) return c->asClip();
    return nullptr;
  }
  bool touch(const std::string& symbol) {
    rt::Clip* c = ofClass(symbol);
    return c && driver.click(c);
  }
  // A click at the middle of the clip, whatever lies on top of it there.
  bool clickOver(const std::string& symbol) {
    rt::Clip* c = ofClass(symbol);
    if (!c) return false;
    rt::Rect b = c->getBounds();
    driver.clickAt(b.x + b.w / 2, b.y + b.h / 2);
    return true;
  }
  bool jump() { return driver.press("loader.page.btn_saltar") && driver.release("loader.page.btn_saltar"); }
  // Steps until the course shows the frame (or the limit is spent).
  bool courseTo(int target, int limit = 4000) {
    for (int i = 0; i < limit && courseFrame() != target; ++i) step();
    return courseFrame() == target;
  }
  // Steps until the frame is left or the limit is spent; the frame stood on then.
  int stepWhileOn(int f, int limit = 200) {
    for (int i = 0; i < limit && frame() == f; ++i) step();
    return frame();
  }
  // Keeps the runner out of every test from now on (she stands far above the course).
  void liftRunner() { figure()->setY(-2000); }
};

}  // namespace runnertest
