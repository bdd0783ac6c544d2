#pragma once
// The play of the click-driven activities (click-all, count-and-check,
// colouring): each acts in small steps a few frames apart, as a child's
// clicks come.
#include <deque>
#include <functional>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/scripted_child.h"

namespace child {

// A queue of clicks the child makes one every `gap` frames while the page
// stands still where the play wants it; refilled when it runs dry there.
class StepPlay : public Play {
 public:
  void frame(const Look& look, ScriptedChild& child) override {
    if (look.playing || !wants(look)) {
      steps_.clear();
      wait_ = 0;
      return;
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (steps_.empty()) {
      plan(look, child, steps_);
      wait_ = 2;
      if (steps_.empty()) wait_ = 48;
      return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(look);
    wait_ = gap;
  }

 protected:
  using Step = std::function<void(const Look&)>;
  virtual bool wants(const Look& look) const = 0;
  virtual void plan(const Look& look, ScriptedChild& child, std::deque<Step>& steps) = 0;
  static Step click(rt::DisplayObject* o) {
    return [o](const Look& look) {
      if (o && shown(*o)) look.driver.click(o);
    };
  }
  int gap = 4;

 private:
  std::deque<Step> steps_;
  int wait_ = 0;
};

}  // namespace child
