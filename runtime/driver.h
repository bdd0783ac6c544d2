#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/frame_pacer.h"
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
  // One turn of the course's own loop at the test clock's time, which the test
  // moves: a frame when the loop's pacing makes one due, else deferred events
  // only; true when a frame came. The pacing starts at the first turn after
  // the last step.
  bool turn();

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

  // Moves the pointer onto the object, so roll-out and roll-over go out
  // through the real hit test; false when the object is missing or something
  // else is on top there.
  bool moveOnto(const std::string& path);
  bool moveOnto(DisplayObject* target);
  // Presses on `from`, moves the pointer in `moves` steps onto `to` and
  // releases there. The release goes to whatever is on top at that point (the
  // dragged piece itself when it follows the pointer). False, with nothing
  // done, when `from` is missing or covered, or `to` is missing.
  bool drag(const std::string& from, const std::string& to, int moves = 4);
  bool drag(DisplayObject* from, DisplayObject* to, int moves = 4);

  // Instances by the behaviour class their package gives their symbol, in
  // display order, for the unnamed ones a path cannot reach.
  DisplayObject* findByClass(const std::string& className) const;
  std::vector<DisplayObject*> allOfClass(const std::string& className) const;

  // What movies asked of their host (host implementations append to it).
  std::vector<std::string> hostLog;

 private:
  bool centreOf(const std::string& path, Point& p) const;
  static bool centreOf(DisplayObject* o, Point& p);
  // The object's centre when the pointer there would reach it (itself or a child of it).
  bool reachable(DisplayObject* o, Point& p) const;
  TestClock clock_;
  TestCalendar calendar_;
  std::unique_ptr<Stage> stage_;
  double carryMs_ = 0;
  std::optional<FramePacer> pacer_;
};

}  // namespace rt
