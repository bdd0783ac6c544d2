/*
 * Runs tweens on a display object, and on the global volume, frame by frame and checks the values
 * they write, when they complete and what cuts them short. A test fills in a TweenVars, hands it
 * with a target and a duration in seconds to the tween service, and then steps the stage. Progress
 * comes from frames and not from elapsed clock time, so a duration turns directly into a number of
 * steps. Completions are counted in locals, because a tween that is overwritten, killed or loses
 * its target or owner must end without one.
 */
#include "runtime/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/stage.h"

namespace {

// At 10 frames a second each tick moves tweens on by 0.1 s.
struct TweenFixture : ::testing::Test {
  rt::TestClock clock;
  rt::Stage stage{clock};
  rt::TweenService tweens{stage};
  std::shared_ptr<rt::Shape> obj = std::make_shared<rt::Shape>();

  TweenFixture() {
    stage.setFrameRate(10);
    stage.addChild(obj);
  }
  // Moves the clock by exactly one frame's length before each tick, so at the fixture's frame rate
  // one step is one frame.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.advance(100);
      stage.tick();
    }
  }
};

struct EaseCase {
  const char* name;
  rt::Easing ease;
  double atHalf;  // x after 0.5 s of a 1 s tween from 0 to 100
};

class TweenEasing : public TweenFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEasing, MidwayAndEndValues) {
  const auto& c = GetParam();
  int done = 0;
  rt::TweenVars v;
  v.x = 100;
  v.ease = c.ease;
  v.onComplete = [&] { ++done; };
  tweens.to(*obj, 1.0, v);
  step(5);
  EXPECT_NEAR(obj->x(), c.atHalf, 1e-6);
  // Nine steps make 0.9 s, so completion must still be outstanding. The tenth step both lands the
  // value and calls the handler.
  step(4);
  EXPECT_EQ(done, 0);
  step();
  EXPECT_EQ(obj->x(), 100);  // exactly the end value
  EXPECT_EQ(done, 1);
  step(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.count(), 0u);
}

// The expected values are the easing curves at half time. Quadratic out gives 1 - 0.5 * 0.5 =
// 0.75, so 75. Back out with 3 gives 0.25 * (4 * -0.5 + 3) + 1 = 1.25, so 125, already past the
// end value. Exponential in gives 1/32 - 0.0005 = 0.03075, so 3.075.
INSTANTIATE_TEST_SUITE_P(
    Easings, TweenEasing,
    ::testing::Values(EaseCase{"quad_out_default", rt::Easing{}, 75},
                      EaseCase{"sine_in", rt::Easing::sineIn(), 100 * (1 - std::cos(3.14159265358979323846 / 4))},
                      EaseCase{"back_out_3", rt::Easing::backOut(3), 100 * (0.25 * (4 * -0.5 + 3) + 1)},
                      EaseCase{"expo_in", rt::Easing::expoIn(), 100 * (std::pow(2.0, -5) - 0.0005)},
                      EaseCase{"linear", rt::Easing::linear(), 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, BackOutOvershootsBeforeSettling) {
  rt::TweenVars v;
  v.scaleX = 1;
  v.ease = rt::Easing::backOut(3);
  obj->setScaleX(0);
  tweens.to(*obj, 0.7, v);
  // The overshoot lies between the ends, so the largest value of all seven steps is kept. By the
  // back-out formula step 4 of 7 reaches about 1.24, well over the 1.05 asked for, while the last
  // step is exactly 1.
  double peak = 0;
  for (int i = 0; i < 7; ++i) {
    step();
    peak = std::max(peak, obj->scaleX());
  }
  EXPECT_GT(peak, 1.05);
  EXPECT_EQ(obj->scaleX(), 1);
}

TEST_F(TweenFixture, StandsStillAtFrameRateZeroAndGoesOnAfter) {
  rt::TweenVars v;
  v.y = 100;
  v.ease = rt::Easing::linear();
  tweens.to(*obj, 1.0, v);
  step(3);
  EXPECT_NEAR(obj->y(), 30, 1e-9);
  stage.setFrameRate(0);
  // The clock moves on by 5 s here, five times the tween's length, yet no frame advances.
  for (int i = 0; i < 50; ++i) step();
  EXPECT_NEAR(obj->y(), 30, 1e-9);
  stage.setFrameRate(10);
  step();
  EXPECT_NEAR(obj->y(), 40, 1e-9);  // no catch-up for the time spent paused
}

TEST_F(TweenFixture, AdvancesByFramesNotByTheClock) {
  rt::TweenVars v;
  v.x = 100;
  v.ease = rt::Easing::linear();
  tweens.to(*obj, 1.0, v);
  clock.advance(5000);  // a slow machine: the frame comes late
  stage.tick();
  // One frame is worth 0.1 s of the tween however late it comes, so x is 10 and not the end value
  // 100.
  EXPECT_NEAR(obj->x(), 10, 1e-9);
}

TEST_F(TweenFixture, ZeroDurationSetsAtOnceInsideTheCall) {
  bool done = false;
  rt::TweenVars v;
  v.scaleX = 0.8;
  v.scaleY = 0.8;
  v.x = 400;
  v.y = 280;
  v.onComplete = [&] { done = true; };
  // No tween is left running, so the returned id is 0. The completion has already been called when
  // the call returns, without a tick.
  EXPECT_EQ(tweens.to(*obj, 0, v), 0u);
  EXPECT_TRUE(done);
  EXPECT_EQ(obj->scaleX(), 0.8);
  EXPECT_EQ(obj->y(), 280);
}

TEST_F(TweenFixture, DelayedTweenReadsItsStartValuesWhenItStarts) {
  rt::TweenVars v;
  v.alpha = 1;
  v.delay = 0.3;
  v.ease = rt::Easing::linear();
  obj->alpha = 0.5;
  tweens.to(*obj, 1.0, v);
  step(2);
  EXPECT_EQ(obj->alpha, 0.5);
  obj->alpha = 0;  // set before the delay ends: the tween starts from here
  // The third step uses up the 0.3 s delay, and the tween takes alpha 0 as its start.
  step(1);
  EXPECT_NEAR(obj->alpha, 0, 1e-9);
  step(5);
  // Halfway from 0 to 1. Had the start been read at the call, when alpha was 0.5, this would be
  // 0.75.
  EXPECT_NEAR(obj->alpha, 0.5, 1e-9);
  step(5);
  EXPECT_EQ(obj->alpha, 1);
}

TEST_F(TweenFixture, OverwriteTakesOverOnlyTheNamedProperty) {
  int oldDone = 0, soleDone = 0, newDone = 0;
  rt::TweenVars both;
  both.x = 100;
  both.y = 100;
  both.ease = rt::Easing::linear();
  both.onComplete = [&] { ++oldDone; };
  tweens.to(*obj, 1.0, both);
  rt::TweenVars scale;
  scale.scaleX = 2;
  scale.onComplete = [&] { ++soleDone; };
  // Shares no property with the first tween, so the two run side by side on the same object.
  tweens.to(*obj, 1.0, scale);
  step(5);
  rt::TweenVars x;
  x.x = -50;
  x.ease = rt::Easing::linear();
  x.onComplete = [&] { ++newDone; };
  // The first tween is halfway, with x at 50. Only x passes to the new tween, which takes it from
  // there to -50, and both tweens end on the same later step.
  tweens.to(*obj, 0.5, x);
  rt::TweenVars scale2;
  scale2.scaleX = 1;
  tweens.to(*obj, 0.5, scale2);
  step(5);
  EXPECT_EQ(obj->x(), -50);  // the new tween's end, never the old one's
  EXPECT_EQ(obj->y(), 100);  // the old tween's other property went on
  EXPECT_EQ(obj->scaleX(), 1);
  EXPECT_EQ(newDone, 1);
  EXPECT_EQ(oldDone, 1);   // it kept y and completed as usual
  EXPECT_EQ(soleDone, 0);  // it lost its only property: ended without completion
  // Goes on past each tween's end, to show that nothing pulls x back towards 100 or completes
  // twice.
  step(10);
  EXPECT_EQ(obj->x(), -50);
  EXPECT_EQ(oldDone, 1);
}

TEST_F(TweenFixture, AutoAlphaHidesAtZeroAndShowsAboveZero) {
  rt::TweenVars out;
  out.autoAlpha = 0;
  tweens.to(*obj, 0.2, out);
  step();
  EXPECT_TRUE(obj->visible);
  // Only the step that brings alpha to 0 hides the object. After the first step it is partly faded
  // and has to stay visible.
  step();
  EXPECT_EQ(obj->alpha, 0);
  EXPECT_FALSE(obj->visible);
  rt::TweenVars in;
  in.autoAlpha = 0.7;
  tweens.to(*obj, 0.2, in);
  // Alpha is above 0 again after one step, so the object shows from the start of the fade-in and
  // not only at its end.
  step();
  EXPECT_TRUE(obj->visible);
  step();
  EXPECT_EQ(obj->alpha, 0.7);
}

TEST_F(TweenFixture, TintAndTintRemovalLeaveTheAlphaPartAlone) {
  obj->colorTransform.alphaMultiplier = 0.5;
  rt::TweenVars white;
  white.tint = 0xFFFFFF;
  tweens.to(*obj, 0.2, white);
  step(2);
  // A full white tint is an offset of 255 with a multiplier of 0 on the colour channels. The alpha
  // multiplier set beforehand must come through unchanged.
  EXPECT_EQ(obj->colorTransform.redOffset, 255);
  EXPECT_EQ(obj->colorTransform.blueMultiplier, 0);
  EXPECT_EQ(obj->colorTransform.alphaMultiplier, 0.5);
  rt::TweenVars away;
  away.removeTint = true;
  tweens.to(*obj, 0.3, away);
  step();
  EXPECT_GT(obj->colorTransform.redOffset, 0);
  step(2);
  // The tweens left this at 0.5, which alone would keep the transform from being the identity.
  // Putting it back lets the check cover the colour channels.
  obj->colorTransform.alphaMultiplier = 1;
  EXPECT_TRUE(obj->colorTransform.identity());
}

TEST_F(TweenFixture, BlurIsSetAtOnceThenTweenedAwayWithItsQuality) {
  rt::TweenVars set;
  set.alpha = 0;
  set.blurX = 30;
  set.blurY = 0;
  set.blurQuality = 1;
  tweens.to(*obj, 0, set);
  ASSERT_EQ(obj->filters.size(), 1u);
  EXPECT_EQ(obj->filters[0].blurX, 30);
  EXPECT_EQ(obj->filters[0].quality, 1);
  rt::TweenVars clear;
  clear.alpha = 1;
  clear.blurX = 0;
  clear.delay = 0.5;
  tweens.to(*obj, 1.0, clear);
  // These steps only use up the delay, so the blur set at once must still be whole. The next ten
  // cover the 1 s tween.
  step(5);
  EXPECT_EQ(obj->filters[0].blurX, 30);
  step(10);
  EXPECT_EQ(obj->filters[0].blurX, 0);
  EXPECT_EQ(obj->alpha, 1);
}

TEST_F(TweenFixture, GlobalVolumeIsATweenTargetEndingWithItsMovie) {
  rt::RecordingAudio audio(clock);
  rt::SoundService sound(stage, audio);
  auto movie = std::make_shared<rt::Movie>("U1/L8P10");
  rt::TweenVars down;
  down.volume = 0;
  // The sound service is no part of the movie, so the named owner is what ties the tween to it.
  down.owner = movie->watch();
  tweens.to(sound, 0.5, down);
  step(5);
  EXPECT_EQ(sound.volume(), 0);
  EXPECT_EQ(audio.volume(), 0);
  rt::TweenVars up;
  up.volume = 1;
  up.owner = movie->watch();
  bool done = false;
  up.onComplete = [&] { done = true; };
  tweens.to(sound, 0.5, up);
  step(2);
  // Two of five steps are done, so the volume is partway. Unloading must freeze it at this value,
  // neither finishing the tween nor putting the old volume back.
  double mid = sound.volume();
  EXPECT_GT(mid, 0);
  movie->unload();
  step(5);
  EXPECT_EQ(sound.volume(), mid);
  EXPECT_FALSE(done);
}

TEST_F(TweenFixture, DestroyedTargetOrUnloadedMovieEndsWithoutCompletion) {
  auto sym = std::make_shared<rt::Symbol>();
  auto movie = std::make_shared<rt::Movie>("U1/page");
  movie->setRoot(std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, movie.get())));
  auto host = std::make_shared<rt::MovieContainer>();
  stage.addChild(host);
  host->load(movie);
  auto child = std::make_shared<rt::Shape>();
  movie->root()->addChild(child);
  int done = 0;
  rt::TweenVars v;
  v.x = 10;
  v.onComplete = [&] { ++done; };
  tweens.to(*obj, 0.5, v);
  // The same vars serve both targets, so a completion from either one would show in `done`.
  tweens.to(*child, 0.5, v);
  step(2);
  // The fixture still holds a shared pointer to this shape, so the tween must end because of
  // destroy() and not because the object is gone. The other target goes with its unloaded movie.
  obj->destroy();
  host->unload();
  step(5);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenFixture, KillTweensOfCutsEveryTweenOfThatTargetOnly) {
  auto other = std::make_shared<rt::Shape>();
  stage.addChild(other);
  int done = 0;
  rt::TweenVars a;
  a.alpha = 0;
  a.onComplete = [&] { ++done; };
  rt::TweenVars b;
  b.scaleX = 3;
  b.onComplete = [&] { ++done; };
  tweens.to(*obj, 1, a);
  tweens.to(*obj, 1, b);
  tweens.to(*other, 1, a);
  EXPECT_TRUE(tweens.isTweening(obj.get()));
  tweens.killTweensOf(obj.get());
  EXPECT_FALSE(tweens.isTweening(obj.get()));
  step(10);
  // The one completion comes from `other`, whose tween was started with the same vars as the first
  // one killed.
  EXPECT_EQ(done, 1);
  // Killed before any step, so alpha was never moved from 1.
  EXPECT_EQ(obj->alpha, 1);
  EXPECT_EQ(other->alpha, 0);
}

TEST_F(TweenFixture, CompletionCanChainANewTweenOfTheSameProperty) {
  // The growth and return of a boost: scale up, then back in the completion.
  rt::TweenVars grow;
  grow.scaleX = 1.2;
  grow.onComplete = [&] {
    rt::TweenVars back;
    back.scaleX = 1;
    back.ease = rt::Easing::sineIn();
    tweens.to(*obj, 1.0, back);
  };
  obj->setScaleX(0.8);
  tweens.to(*obj, 0.3, grow);
  step(3);
  // The third step completes the growth and starts the return from inside the completion. The new
  // tween has not moved anything yet, so the value is still the peak.
  EXPECT_NEAR(obj->scaleX(), 1.2, 1e-12);
  step(10);
  EXPECT_EQ(obj->scaleX(), 1);
}

}  // namespace
