#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/lifetime.h"
#include "runtime/stage.h"

namespace rt {

// Timers on the stage's clock. They are checked every turn of the loop, also
// at frame rate 0, and their events are delivered as deferred events with the
// owner's watch: a timer of an unloaded movie never fires again, and neither
// does one already queued.
//
// Periods are laid out from the moment of start(): the k-th event is due at
// start + k * delay, so a late turn does not make the timer drift. When the
// clock has jumped over several periods, the timer fires once for every period
// that is due, in order, each as its own deferred event, so a countdown keeps
// its pace in time; a repeat count still bounds the total. A handler that stops
// the timer cancels the catch-up events queued behind it.
class TimerService : public LoopService {
 public:
  explicit TimerService(Stage& stage);
  ~TimerService() override;
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  // A one-shot call after ms milliseconds. Returns an id for cancel().
  std::uint64_t after(double ms, std::function<void()> fn, Watch owner = {});
  void cancel(std::uint64_t id);

  // Timers that are running now.
  std::size_t running() const;
  // When the next event of a running timer falls due on the clock (infinity
  // when none will), so the loop can sleep until then.
  double nextDueMs() const;

  void beforeDeferred() override;
  void movieUnloaded(Movie&) override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
  friend class Timer;
};

// A repeating (or counted) timer. The owner's watch (a movie's) ends it; with
// no owner named, a timer made by a movie's code belongs to that movie
// (runningMovie()), and so does a one-shot of after().
// It may outlive its service: it then simply never fires.
class Timer {
 public:
  // repeatCount 0: forever.
  Timer(TimerService& service, double delayMs, int repeatCount = 0, Watch owner = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Each period, after currentCount has gone up by one.
  std::function<void()> onTimer;
  // Once, after the last counted period's onTimer.
  std::function<void()> onComplete;

  // Starts counting periods from now; does nothing while running. A timer
  // that has run its whole count starts again from 0.
  void start();
  // Stops; currentCount is kept and a later start() counts on from it.
  void stop();
  // Stops and sets currentCount back to 0.
  void reset();
  bool running() const;
  int currentCount() const;
  double delay() const;
  // A new delay applies from the next start() (or at once, counted from now, when running).
  void setDelay(double ms);
  int repeatCount() const;
  void setRepeatCount(int n);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace rt
