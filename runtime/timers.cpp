/*
 * Turns the stage clock into queued timer events. Each turn, check() posts one event for each
 * period that has come due, and deliver() later counts it and calls the handler. Timer handles and
 * the service's one-shot map own the shared State objects, while the service's list and the queued
 * events refer to them weakly. A queued event carries the run's generation number, so stopping,
 * restarting or cancelling makes it void without searching the queue. A timer also stops once its
 * owner is dead.
 */
#include "runtime/timers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "runtime/movie.h"

namespace rt {

namespace {
// A clock that jumps by hours (a suspended machine) must not flood the queue:
// beyond this many periods in one turn the rest are dropped and the timer's
// schedule starts again from now.
constexpr std::uint64_t kMaxCatchUp = 1000;

// NaN, infinities and anything below 1 become 1, so each period moves the due time forward and the
// loop in check() can end.
double sanitiseDelay(double ms) { return std::isfinite(ms) && ms >= 1 ? ms : 1; }
}  // namespace

struct Timer::State {
  std::weak_ptr<TimerService::Impl> service;
  Timer* timer = nullptr;         // the handle, while it exists
  std::function<void()> oneShot;  // the call of a one-shot made by after()
  // 0 for a Timer's state; one-shot ids count from 1.
  std::uint64_t oneShotId = 0;
  double delay = 1000;
  int repeat = 0;
  int count = 0;
  bool running = false;
  std::uint64_t gen = 0;       // changes on every start/stop: queued events of an older run are dropped
  std::uint64_t startMs = 0;   // the schedule's origin
  std::uint64_t scheduled = 0; // periods of this run posted so far
  int inFlight = 0;            // posted, not yet delivered
  Watch owner;
};

struct TimerService::Impl {
  explicit Impl(Stage& s) : stage(s) {}
  Stage& stage;
  std::vector<std::weak_ptr<Timer::State>> timers;
  std::map<std::uint64_t, std::shared_ptr<Timer::State>> oneShots;
  std::uint64_t nextId = 1;

  // A timer stopped and restarted within one turn is still listed from its earlier run; a second
  // entry would make running() count it twice.
  void add(const std::shared_ptr<Timer::State>& s) {
    for (auto& w : timers)
      if (w.lock() == s) return;
    timers.push_back(s);
  }
  void deliver(const std::shared_ptr<Timer::State>& s, std::uint64_t gen);
  void check();
};

void TimerService::Impl::deliver(const std::shared_ptr<Timer::State>& s, std::uint64_t gen) {
  if (s->gen != gen || !s->running || !s->owner.alive()) return;
  // Moving one from inFlight to count leaves their sum unchanged, and that sum is what check()
  // compares with the repeat limit.
  --s->inFlight;
  ++s->count;
  bool last = s->repeat > 0 && s->count >= s->repeat;
  // The run ends before the handler is called, so the handler may call start() for a new one.
  if (last) {
    s->running = false;
    ++s->gen;
  }
  if (s->oneShot) {
    // Taken out and unregistered before the call, so a cancel() of its own id from inside finds
    // nothing. The caller's strong reference keeps the state alive meanwhile.
    auto fn = std::move(s->oneShot);
    s->oneShot = nullptr;
    oneShots.erase(s->oneShotId);
    fn();
    return;
  }
  if (s->timer && s->timer->onTimer) {
    auto fn = s->timer->onTimer;  // the handler may replace itself or destroy the timer
    fn();
  }
  // Looked at afresh, because the handler may have destroyed the timer, or restarted it, in which
  // case it is not complete.
  if (last && s->timer && s->timer->onComplete && !s->running) {
    auto fn = s->timer->onComplete;
    fn();
  }
}

// Drops stopped, dead and ownerless entries first, then posts for the rest. The strong references
// in `live` keep those states in place while events are posted.
void TimerService::Impl::check() {
  std::uint64_t now = stage.clock().nowMs();
  std::vector<std::shared_ptr<Timer::State>> live;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const std::weak_ptr<Timer::State>& w) {
                                auto s = w.lock();
                                if (!s || !s->running) return true;
                                if (!s->owner.alive()) {
                                  s->running = false;
                                  ++s->gen;
                                  if (s->oneShotId) oneShots.erase(s->oneShotId);
                                  return true;
                                }
                                live.push_back(s);
                                return false;
                              }),
               timers.end());
  for (auto& s : live) {
    std::uint64_t posted = 0;
    while (s->running) {
      // Counts queued events as well: with repeat 3, one delivered and two waiting, nothing more
      // is posted.
      if (s->repeat > 0 && s->count + s->inFlight >= s->repeat) break;
      // Measured from the run's origin, not from the last event, so lateness does not add up.
      // Started at 1000 with delay 250, at 1600 it posts the periods due at 1250 and 1500 and
      // waits for 1750.
      double due = static_cast<double>(s->startMs) + static_cast<double>(s->scheduled + 1) * s->delay;
      if (static_cast<double>(now) < due) break;
      if (posted == kMaxCatchUp) {
        s->startMs = now;
        s->scheduled = 0;
        break;
      }
      ++s->scheduled;
      ++s->inFlight;
      ++posted;
      std::weak_ptr<Timer::State> weak = s;
      std::weak_ptr<Impl> service = s->service;
      std::uint64_t gen = s->gen;
      stage.events().post(
          [weak, gen, service] {
            auto st = weak.lock();
            auto impl = service.lock();
            if (st && impl) impl->deliver(st, gen);
          },
          s->owner);
    }
  }
}

TimerService::TimerService(Stage& stage) : impl_(std::make_shared<Impl>(stage)) { stage.addService(this); }

// Reaches the stage through a reference, so the stage must outlive the service.
TimerService::~TimerService() { impl_->stage.removeService(this); }

// The one-shot map holds the state until it runs, is cancelled or loses its owner, as the timer
// list is only weak. Without an owner of its own, the call belongs to the running movie.
std::uint64_t TimerService::after(double ms, std::function<void()> fn, Watch owner) {
  auto s = std::make_shared<Timer::State>();
  s->service = impl_;
  s->oneShot = std::move(fn);
  s->oneShotId = impl_->nextId++;
  s->delay = sanitiseDelay(ms);
  s->repeat = 1;
  s->owner = owner.owned() ? std::move(owner) : runningMovieWatch();
  s->running = true;
  s->startMs = impl_->stage.clock().nowMs();
  impl_->oneShots[s->oneShotId] = s;
  impl_->add(s);
  return s->oneShotId;
}

// An id that has already run or been cancelled is ignored. The new generation voids an event that
// is already queued.
void TimerService::cancel(std::uint64_t id) {
  auto it = impl_->oneShots.find(id);
  if (it == impl_->oneShots.end()) return;
  it->second->running = false;
  ++it->second->gen;
  impl_->oneShots.erase(it);
}

std::size_t TimerService::running() const {
  std::size_t n = 0;
  for (auto& w : impl_->timers)
    if (auto s = w.lock(); s && s->running && s->owner.alive()) ++n;
  return n;
}

// A time on the stage clock, not a wait; it may already have passed, and is infinity when nothing
// is due to be posted.
double TimerService::nextDueMs() const {
  double next = std::numeric_limits<double>::infinity();
  for (auto& w : impl_->timers) {
    auto s = w.lock();
    if (!s || !s->running || !s->owner.alive()) continue;
    if (s->repeat > 0 && s->count + s->inFlight >= s->repeat) continue;  // its last event is on its way
    next = std::min(next, static_cast<double>(s->startMs) + static_cast<double>(s->scheduled + 1) * s->delay);
  }
  return next;
}

void TimerService::beforeDeferred() { impl_->check(); }

void TimerService::movieUnloaded(Movie&) {
  // The movie's watch is dead by now; its timers stop here rather than at the next turn.
  for (auto& w : impl_->timers)
    if (auto s = w.lock(); s && !s->owner.alive()) {
      // The list entry stays until check() next removes it.
      s->running = false;
      ++s->gen;
      if (s->oneShotId) impl_->oneShots.erase(s->oneShotId);
    }
}

// ---- Timer

Timer::Timer(TimerService& service, double delayMs, int repeatCount, Watch owner)
    : state_(std::make_shared<State>()) {
  state_->service = service.impl_;
  state_->timer = this;
  state_->delay = sanitiseDelay(delayMs);
  state_->repeat = std::max(0, repeatCount);
  state_->owner = owner.owned() ? std::move(owner) : runningMovieWatch();
}

Timer::~Timer() {
  // Cleared so that a deliver() still in progress, whose handler destroyed this timer, does not
  // touch the handle again.
  state_->timer = nullptr;
  state_->running = false;
  ++state_->gen;
}

// No effect while running, or once the owner or the service is gone. A timer stopped at 2 of 5
// keeps its count and fires three more times.
void Timer::start() {
  auto& s = *state_;
  if (s.running || !s.owner.alive()) return;
  auto svc = s.service.lock();
  if (!svc) return;
  if (s.repeat > 0 && s.count >= s.repeat) s.count = 0;  // a finished timer counts again from 0
  s.running = true;
  ++s.gen;
  s.startMs = svc->stage.clock().nowMs();
  s.scheduled = 0;
  s.inFlight = 0;
  svc->add(state_);
}

void Timer::stop() {
  if (!state_->running) return;
  state_->running = false;
  ++state_->gen;
  // Queued events of this run will be dropped without lowering this number, so it is cleared here.
  state_->inFlight = 0;
}

void Timer::reset() {
  stop();
  state_->count = 0;
}

bool Timer::running() const { return state_->running && state_->owner.alive(); }
int Timer::currentCount() const { return state_->count; }
double Timer::delay() const { return state_->delay; }
int Timer::repeatCount() const { return state_->repeat; }

void Timer::setDelay(double ms) {
  state_->delay = sanitiseDelay(ms);
  // A restart waits one full new period from now and drops queued events, but keeps the count.
  if (state_->running) {
    stop();
    start();
  }
}

void Timer::setRepeatCount(int n) {
  state_->repeat = std::max(0, n);
  // Lowering the limit to the current count or below ends the run without calling onComplete.
  if (state_->running && state_->repeat > 0 && state_->count >= state_->repeat) stop();
}

}  // namespace rt
