/*
 * Drives timers by hand and checks when their events are delivered, how missed periods are caught
 * up and what ends a timer early. Time passes only when a test advances the clock, and due events
 * come out in the stage tick that follows, so each test sets up its timers and then takes turns of
 * chosen lengths. Handlers write to local counters or lists, which are compared after the turns.
 */
#include "runtime/timers.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace {

struct TimerFixture : ::testing::Test {
  // Declaration order matters: the stage is built on the clock and the service on the stage, and
  // they are torn down in reverse. Timers are locals of the test bodies, so they go before all
  // three.
  rt::TestClock clock;
  rt::Stage stage{clock};
  rt::TimerService timers{stage};

  // One loop turn after the clock has moved on by ms.
  void turn(std::uint64_t ms) {
    clock.advance(ms);
    stage.tick();
  }
};

TEST_F(TimerFixture, RepeatingTimerKeepsItsPaceAtFrameRateZero) {
  stage.setFrameRate(0);
  rt::Timer t(timers, 1000);
  std::vector<std::uint64_t> firedAt;
  t.onTimer = [&] { firedAt.push_back(clock.nowMs()); };
  t.start();
  // Each period ends on a turn boundary, so the recorded times are exact. The turns stop at 3500
  // ms, before a fourth event at 4000.
  for (int i = 0; i < 35; ++i) turn(100);  // 3.5 s of turns, no frame advancing
  EXPECT_EQ(firedAt, (std::vector<std::uint64_t>{1000, 2000, 3000}));
  EXPECT_EQ(t.currentCount(), 3);
}

TEST_F(TimerFixture, TimerEventsAreDeferredNotRunInsideFrameScripts) {
  auto sym = std::make_shared<rt::Symbol>();
  sym->totalFrames = 3;
  auto page = std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, nullptr));
  stage.addChild(page);
  std::vector<std::string> order;
  page->addFrameScript(1, [&] { order.push_back("script"); });  // runs on the first tick
  rt::Timer t(timers, 50, 1);
  t.onTimer = [&] { order.push_back("timer"); };
  t.start();
  // Posted before the tick, so it is already queued when the timer, due at 50 ms, is found due at
  // 100 ms. The timer's event lines up behind it, and the frame script runs ahead of both.
  stage.events().post([&] { order.push_back("earlier event"); });
  turn(100);
  EXPECT_EQ(order, (std::vector<std::string>{"script", "earlier event", "timer"}));
}

struct CatchUpCase {
  const char* name;
  int repeat;
  std::uint64_t jumpMs;
  int stopAtCount;  // the handler stops the timer at this count (0: never)
  // The value of currentCount() seen by each call of the handler, in order.
  std::vector<int> counts;
  int completions;
};

class TimerCatchUp : public TimerFixture, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(TimerCatchUp, FiresOncePerDuePeriodInOrder) {
  const auto& c = GetParam();
  rt::Timer t(timers, 1000, c.repeat);
  std::vector<int> counts;
  int completions = 0;
  t.onTimer = [&] {
    counts.push_back(t.currentCount());
    // With a jump of 4000 ms four periods are due at once. Stopping at the second must drop the
    // other two, and a stopped timer does not complete.
    if (c.stopAtCount && t.currentCount() == c.stopAtCount) t.stop();
  };
  t.onComplete = [&] { ++completions; };
  t.start();
  // A single tick has to deliver each period the jump covers: 3500 ms gives counts 1, 2 and 3.
  turn(c.jumpMs);
  // In the "not_yet_due" case this brings the clock to 989 + 10 = 999 ms, still one short of the
  // first period.
  turn(10);  // nothing more is due
  EXPECT_EQ(counts, c.counts);
  EXPECT_EQ(completions, c.completions);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, TimerCatchUp,
    ::testing::Values(CatchUpCase{"forever", 0, 3500, 0, {1, 2, 3}, 0},
                      CatchUpCase{"exactly_on_a_period", 0, 2000, 0, {1, 2}, 0},
                      CatchUpCase{"bounded_by_repeat_count", 2, 5000, 0, {1, 2}, 1},
                      CatchUpCase{"one_shot_like", 1, 9000, 0, {1}, 1},
                      CatchUpCase{"stopped_by_its_handler", 0, 4000, 2, {1, 2}, 0},
                      CatchUpCase{"not_yet_due", 0, 989, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerFixture, StopKeepsTheCountAndStartCountsPeriodsFromNow) {
  rt::Timer t(timers, 1000);
  int fired = 0;
  t.onTimer = [&] { ++fired; };
  t.start();
  // Fires once at 1000 ms and leaves the timer 500 ms into its second period. That half period is
  // lost on stop, so after the restart a full 1000 ms (999 + 1) must pass.
  turn(1500);
  t.stop();
  turn(5000);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t.running());
  t.start();
  turn(999);
  EXPECT_EQ(fired, 1);
  turn(1);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(t.currentCount(), 2);
  t.reset();
  EXPECT_EQ(t.currentCount(), 0);
  EXPECT_FALSE(t.running());
}

TEST_F(TimerFixture, UnloadedMovieTimersStopIncludingAnEventAlreadyDue) {
  auto movie = std::make_shared<rt::Movie>("U1/page");
  rt::Timer repeating(timers, 1000, 0, movie->watch());
  int fired = 0, oneShots = 0;
  repeating.onTimer = [&] { ++fired; };
  repeating.start();
  // Due at 3000 ms, which the 5000 ms turn passes, so its silence comes from the movie's end and
  // not from too little time.
  timers.after(3000, [&] { ++oneShots; }, movie->watch());
  turn(1000);
  ASSERT_EQ(fired, 1);
  // An event queued earlier in the same turn unloads the movie before the
  // timer's own event (due in this turn) is delivered.
  stage.events().post([&] { movie->unload(); });
  turn(1000);
  turn(5000);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(oneShots, 0);
  EXPECT_FALSE(repeating.running());
  EXPECT_EQ(timers.running(), 0u);
  repeating.start();  // a dead owner's timer does not start again
  turn(2000);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerFixture, TheNextDueTimeIsTheSoonestEventOfARunningTimer) {
  EXPECT_EQ(timers.nextDueMs(), std::numeric_limits<double>::infinity());
  rt::Timer slow(timers, 1000), fast(timers, 300, 2);
  slow.start();
  fast.start();
  EXPECT_EQ(timers.nextDueMs(), 300);
  turn(300);
  EXPECT_EQ(timers.nextDueMs(), 600);
  turn(300);  // the fast timer's last event
  EXPECT_EQ(timers.nextDueMs(), 1000);
  auto id = timers.after(50, [] {});
  // One-shots count too: 600 ms now plus 50 is sooner than the slow timer's 1000.
  EXPECT_EQ(timers.nextDueMs(), 650);
  timers.cancel(id);
  EXPECT_EQ(timers.nextDueMs(), 1000);
  slow.stop();
  EXPECT_EQ(timers.nextDueMs(), std::numeric_limits<double>::infinity());
}

TEST_F(TimerFixture, OneShotFiresOnceAndCanBeCancelled) {
  int a = 0, b = 0;
  timers.after(10, [&] { ++a; });
  auto id = timers.after(3000, [&] { ++b; });
  turn(9);
  EXPECT_EQ(a, 0);
  turn(1);
  EXPECT_EQ(a, 1);
  timers.cancel(id);
  turn(10000);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(timers.running(), 0u);
}

TEST_F(TimerFixture, TimerDestroyedBeforeItsEventIsDeliveredNeverCalls) {
  auto t = std::make_unique<rt::Timer>(timers, 100);
  int fired = 0;
  t->onTimer = [&] { ++fired; };
  t->start();
  // Runs ahead of the timer's event in the same turn, so the timer is destroyed when its event is
  // due but not yet delivered.
  stage.events().post([&] { t.reset(); });
  turn(100);
  EXPECT_EQ(fired, 0);
  turn(1000);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerFixture, AHugeClockJumpIsBoundedPerTurn) {
  rt::Timer t(timers, 1);
  int fired = 0;
  t.onTimer = [&] { ++fired; };
  t.start();
  // 86,400,000 periods of 1 ms fall due, but one turn delivers 1000 of them. The rest are dropped
  // and not carried over: the next 1 ms turn adds just one.
  turn(24ull * 3600 * 1000);
  EXPECT_EQ(fired, 1000);
  turn(1);
  EXPECT_EQ(fired, 1001);
}

}  // namespace
