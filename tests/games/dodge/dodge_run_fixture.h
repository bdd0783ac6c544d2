#pragma once
// A started run with every strip moved out of the hero's way, and a hold
// that keeps chosen bonuses or obstacles under the hero's hit box frame
// after frame (each strip placed, after the run's step, where the next step's
// move brings the object to the hero, who stays where the pointer is).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/games/dodge/dodge_world.h"

namespace dodgetest {

class RunFixture : public ::testing::Test {
 protected:
  DataDir dir;
  World w{dir.path()};
  dodge::DodgeCollectGame* game = nullptr;
  std::vector<std::pair<std::string, std::string>> held;

  // Before the page opens (a stored record to start from, say).
  virtual void beforeOpen() {}

  void SetUp() override {
    beforeOpen();
    ASSERT_TRUE(w.openGame()) << w.lastError;
    w.pointerTo(280);
    ASSERT_TRUE(w.startRun());
    game = w.game();
    release();
    w.root()->addEventListener(rt::EventType::EnterFrame, "test-hold", [this](rt::Event&) { place(); });
  }
  // Keeps these objects (strip, object name) under the hit box from the next frame on.
  void hold(std::vector<std::pair<std::string, std::string>> objects) {
    held = std::move(objects);
    place();
  }
  // Every strip far to the right: nothing reaches the hero for a long while.
  void release() {
    held.clear();
    for (const char* s : {"colisiones", "colisiones2", "colisiones3", "colisionesBad"})
      if (rt::DisplayObject* o = w.object(s)) o->setX(1e7);
  }
  // Each held object's strip moves so that the object's centre meets the hit
  // box's once the next step has moved the strip on.
  void place() {
    if (held.empty()) return;
    rt::DisplayObject* hit = w.object("hero.hero_all.hit");
    ASSERT_NE(hit, nullptr);
    const rt::Rect box = hit->getBounds(w.root());
    for (const auto& [stripName, name] : held) {
      rt::DisplayObject* strip = w.object(stripName);
      rt::DisplayObject* o = w.object(stripName + "." + name);
      ASSERT_TRUE(strip && o) << stripName << "." << name;
      const double step = stripName == "colisionesBad" ? game->speed() : 50;
      const rt::Rect b = o->getBounds(w.root());
      strip->setX(strip->x() + box.x + box.w / 2 + step - (b.x + b.w / 2));
      strip->setY(strip->y() + box.y + box.h / 2 - (b.y + b.h / 2));
    }
  }
  // Crashes far enough apart for each to count its life.
  void crashes(int n) {
    for (int i = 0; i < n; ++i) {
      hold({{"colisionesBad", "bad1"}});
      w.step();
      release();
      w.step(11);
    }
  }
  int lives() const { return w.frameOf("life_mc"); }
};

}  // namespace dodgetest
