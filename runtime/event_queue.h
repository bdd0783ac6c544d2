#pragma once
#include <deque>
#include <functional>

#include "runtime/lifetime.h"

namespace rt {

// Deferred events (network completions, load results, timer events). They are
// delivered in arrival order between frames, never inside a frame's scripts.
class EventQueue {
 public:
  void post(std::function<void()> fn, Watch owner = {});
  // Runs the events queued before this call; events posted while draining
  // wait for the next drain, so a handler that re-posts cannot starve the loop.
  // Returns how many ran.
  int drain();
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  void clear() { events_.clear(); }

 private:
  struct Event {
    std::function<void()> fn;
    Watch owner;
  };
  std::deque<Event> events_;
};

}  // namespace rt
