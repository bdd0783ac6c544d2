#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/stage.h"

namespace rt {

// Drives a stage headless for tests: frames step on a test clock, clicks go
// through the real hit test, and what a movie asked of its host is logged.
class Driver {
 public:
  explicit Driver(double frameRate = 24);

  Stage& stage() { return *stage_; }
  TestClock& clock() { return clock_; }
  TestCalendar& calendar() { return calendar_; }

  // One frame: the clock moves one frame's time on (at the current rate,
  // 0 at rate 0), then the stage ticks.
  void step(int frames = 1);
  // Deferred events only, as between frames.
  void settle();

  DisplayObject* find(const std::string& path) const;
  Clip* clip(const std::string& path) const;
  TextField* field(const std::string& path) const;
  int frameOf(const std::string& path) const;     // 0 when not found
  std::string labelOf(const std::string& path) const;
  bool playing(const std::string& path) const;

  // Presses and releases at the object's centre through the hit test; false
  // when the object is missing or something else is on top there.
  bool click(const std::string& path);
  bool click(DisplayObject* target);
  bool clickAt(double x, double y);
  bool press(const std::string& path);
  bool release(const std::string& path);
  void type(const std::string& utf8);
  void key(int code);
  // Focuses an input field as a click on it would.
  bool focus(const std::string& path);

  // What movies asked of their host (host implementations append to it).
  std::vector<std::string> hostLog;

 private:
  bool centreOf(const std::string& path, Point& p) const;
  static bool centreOf(DisplayObject* o, Point& p);
  TestClock clock_;
  TestCalendar calendar_;
  std::unique_ptr<Stage> stage_;
  double carryMs_ = 0;
};

}  // namespace rt
