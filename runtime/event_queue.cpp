/*
 * Queues callbacks and runs them in order, discarding those whose owner is gone by then.
 */
#include "runtime/event_queue.h"

namespace rt {

void EventQueue::post(std::function<void()> fn, Watch owner) {
  events_.push_back(Event{std::move(fn), std::move(owner)});
}

int EventQueue::drain() {
  std::size_t n = events_.size();
  int ran = 0;
  // The emptiness check covers a callback that itself clears or drains the queue.
  for (std::size_t i = 0; i < n && !events_.empty(); ++i) {
    Event ev = std::move(events_.front());
    events_.pop_front();
    if (!ev.owner.alive() || !ev.fn) continue;
    ev.fn();
    ++ran;
  }
  return ran;
}

}  // namespace rt
