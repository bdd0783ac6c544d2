// The run's per-frame step on the real L8P10 page: the speed ramp and the
// boost, the decay once the run is ending, the lean, awards, lives, trails.
#include <cmath>

#include "tests/games/dodge/dodge_run_fixture.h"

namespace {

using namespace dodgetest;

using DodgeRun = RunFixture;

TEST_F(DodgeRun, StartSetsTheRunUp) {
  EXPECT_DOUBLE_EQ(game->speed(), 2);
  EXPECT_EQ(game->secondsLeft(), 180);
  EXPECT_EQ(w.text("txt_time"), "180");
  EXPECT_FALSE(w.object("mess_mc")->visible);
  // lives() reads the current frame of life_mc, so 1 is the state before a crash has counted, and
  // each counted crash moves it on by one.
  EXPECT_EQ(lives(), 1);
  EXPECT_TRUE(game->heroEnabled());
  EXPECT_FALSE(w.object("hero.hero_all.hit")->visible) << "the hit box hides itself and still counts";
  rt::DisplayObject* hero = w.object("hero");
  EXPECT_DOUBLE_EQ(hero->scaleX(), 0.8);
  EXPECT_DOUBLE_EQ(hero->x(), 400);
  EXPECT_DOUBLE_EQ(hero->y(), 280);
}

// From 2 the ramp needs 98 / 0.05 = 1960 frames to reach 100, so the second check, at frame 2000,
// comes 40 frames after it. Adding 0.05 over and over gathers rounding error, so the exact
// comparison holds only if the speed is clamped.
TEST_F(DodgeRun, TheSpeedRampsUpByAFiftiethAndSettlesOnTheMaximum) {
  w.step(100);
  EXPECT_NEAR(game->speed(), 2 + 100 * 0.05, 1e-9);
  w.step(1900);
  EXPECT_EQ(game->speed(), 100) << "exactly: the ramp lands on it";
  w.step(10);
  EXPECT_EQ(game->speed(), 100);
}

TEST_F(DodgeRun, ABoostClimbsByATenthToTwiceTheMaximumThenFallsByAFiftiethToIt) {
  hold({{"colisionesBad", "bad4"}});
  w.step(500);
  EXPECT_TRUE(game->jumpNow());
  // The first frame ramps before its touch starts the boost.
  EXPECT_NEAR(game->speed(), 2 + 0.05 + 499 * 0.1, 1e-6);
  // The boost has reached 51.95 here and would pass 200 after about 1481 more frames; 1500 frames
  // would give 201.95 without the cap.
  w.step(1500);
  EXPECT_EQ(game->speed(), 200) << "never past twice the maximum";
  EXPECT_EQ(game->trailCount(), 0u) << "no trail during a boost";
  EXPECT_LE(lives(), 1);
  release();
  // The growth and the return: 1.3 s after the last booster touch.
  w.step(33);
  // 33 frames at 24 a second are 1.375 s, just past the 1.3 s that the boost outlasts its last
  // touch.
  EXPECT_FALSE(game->jumpNow());
  EXPECT_DOUBLE_EQ(w.object("hero")->scaleX(), 1) << "the hero ends at scale 1";
  const double before = game->speed();
  w.step(10);
  EXPECT_NEAR(game->speed(), before - 10 * 0.05, 1e-6);
  // With the 10 frames before, this is 2010 frames of falling, 100.5 at 0.05 each: enough to get
  // from 200 to 100 and to show that the fall stops there.
  w.step(2000);
  EXPECT_EQ(game->speed(), 100);
}

struct Decay {
  const char* name;
  int boostFrames;  // a boost first, to bring the speed above the maximum
  double perFrame;
};

class DodgeDecay : public RunFixture, public ::testing::WithParamInterface<Decay> {};

TEST_P(DodgeDecay, AfterEndTheObstaclesSlowDownToRest) {
  const Decay& d = GetParam();
  // 1100 boost frames bring the speed to about 112. Even after the 40 free frames and a loss of 20
  // * 0.15 = 3 it is still above 100, so one rate holds for the whole measurement. The other case
  // reaches 2 + 60 * 0.05 = 5.
  if (d.boostFrames > 0) {
    hold({{"colisionesBad", "bad4"}});
    w.step(d.boostFrames);
    release();
    w.step(40);
    ASSERT_FALSE(game->jumpNow());
  } else {
    w.step(60);
  }
  ASSERT_TRUE(w.click("btn_back"));
  ASSERT_FALSE(game->heroEnabled());
  // The speed is read after the click, so that only frames of the ending run enter the difference.
  const double at = game->speed();
  w.step(20);
  EXPECT_NEAR(game->speed(), std::max(at - 20 * d.perFrame, 0.0), 1e-6) << d.name;
}

// The suffixes are made from boostFrames because gtest allows no spaces in a parameter name, which
// rules out the texts in Decay::name.
INSTANTIATE_TEST_SUITE_P(Speeds, DodgeDecay,
                         ::testing::Values(Decay{"below the maximum", 0, 0.05}, Decay{"above it", 1100, 0.15}),
                         [](const auto& info) { return info.param.boostFrames > 0 ? std::string("Above") : std::string("Below"); });

TEST_F(DodgeRun, AfterAnEarlyEndTheSpeedStopsAtNothing) {
  w.step();  // the back button shows as its fade begins
  ASSERT_TRUE(w.click("btn_back"));
  // One frame of the run leaves 2.05, which 41 frames at 0.05 use up; the other 19 would take the
  // speed below zero without a floor.
  w.step(60);
  EXPECT_EQ(game->speed(), 0);
}

TEST_F(DodgeRun, TheBodyLeansWithThePointersMovementNotTheHeros) {
  rt::DisplayObject* body = w.object("hero.hero_all");
  // The pointer goes up 4 a frame, from 280 to 256, and must move before each step because the
  // lean comes from its change between frames.
  for (int i = 1; i <= 6; ++i) {
    w.pointerTo(280 - 4 * i);
    w.step();
  }
  // Each frame's lean takes over from the last one's, closing in on it.
  EXPECT_LT(body->skewY(), -3.5) << "moving up";
  w.step(12);
  EXPECT_NEAR(body->skewY(), 0, 0.05) << "a still pointer levels the body";
  // The hero is still on its way to 256 while the body is already level, so the lean cannot come
  // from the hero's own movement.
  EXPECT_GT(w.object("hero")->y(), 256.5) << "while the hero still closes in";
  for (int i = 1; i <= 6; ++i) {
    w.pointerTo(256 + 10 * i);
    w.step();
  }
  EXPECT_GT(body->skewY(), 3.5) << "moving down";
}

// Contact pays ten points a frame, not once per bonus, so three frames give 30. The marker that
// turns has the same number as the touched object.
TEST_F(DodgeRun, ABonusUnderTheHitBoxForThreeFramesAwardsThirtyAndShowsTaken) {
  hold({{"colisiones", "objeto3"}});
  w.step(3);
  release();
  w.step(20);
  EXPECT_EQ(game->contador(), 30);
  EXPECT_EQ(w.text("bono"), "30");
  EXPECT_EQ(w.frameOf("colisiones.e3"), 2) << "its own marker";
  EXPECT_EQ(w.frameOf("colisiones.e2"), 1);
  EXPECT_EQ(w.frameOf("colisiones.e4"), 1);
}

// Ten points are the limit for a frame, however many strips touch the hit box in it, yet each
// touched bonus still turns its own marker.
TEST_F(DodgeRun, BonusesOfTwoStripsOnOneFrameAwardTen) {
  hold({{"colisiones", "objeto3"}, {"colisiones3", "objeto1"}});
  w.step();
  release();
  w.step(20);
  EXPECT_EQ(game->contador(), 10);
  EXPECT_EQ(w.frameOf("colisiones.e3"), 2);
  EXPECT_EQ(w.frameOf("colisiones3.e1"), 2);
}

TEST_F(DodgeRun, AStripThatWrapsShowsItsBonusesAgain) {
  hold({{"colisiones2", "objeto5"}});
  w.step();
  // Only the hold is dropped here. release() would also send the strip far to the right, away from
  // the wrap under test.
  held.clear();
  ASSERT_EQ(w.frameOf("colisiones2.e5"), 2);
  w.object("colisiones2")->setX(-1160);
  w.step();
  EXPECT_DOUBLE_EQ(w.object("colisiones2")->x(), 1900);
  EXPECT_EQ(w.frameOf("colisiones2.e5"), 1);
}

TEST_F(DodgeRun, AnObstacleForFourFramesCostsOneLifeCountedOnTheLastCrashsFrameTwenty) {
  hold({{"colisionesBad", "bad1"}});
  w.step(4);
  release();
  EXPECT_EQ(w.frameOf("colisionesBad.mono1"), 2);
  EXPECT_EQ(w.driver.labelOf("loader.page.hero.hero_all"), "choque");
  // The touches fall on steps 1 to 4. Ten steps after the first would be step 11, yet at step 13
  // the count is still 1; it moves on step 14, ten after the last touch. Each touch therefore
  // restarts the crash.
  w.step(9);
  EXPECT_EQ(lives(), 1);
  w.step();
  EXPECT_EQ(lives(), 2);
  w.step(30);
  EXPECT_EQ(lives(), 2);
}

TEST_F(DodgeRun, ABoosterDuringACrashCostsNoLife) {
  hold({{"colisionesBad", "bad2"}});
  w.step();
  hold({{"colisionesBad", "bad4"}});
  w.step();
  release();
  EXPECT_TRUE(game->jumpNow());
  // The crash would count its life ten steps after the touch; 40 steps show that the booster
  // cancelled it and did not just delay it.
  w.step(40);
  EXPECT_EQ(lives(), 1);
}

TEST_F(DodgeRun, TwoCrashesFarEnoughApartCostTwoLives) {
  hold({{"colisionesBad", "bad1"}});
  w.step();
  release();
  // 15 steps are more than the ten a crash needs to count, so the second one cannot restart the
  // first and swallow its life.
  w.step(15);
  hold({{"colisionesBad", "bad5"}});
  w.step();
  release();
  w.step(15);
  EXPECT_EQ(lives(), 3);
}

TEST_F(DodgeRun, TrailMarksGoBeneathTheOlderOnesAboveTheBackgroundAndLeaveOffStage) {
  w.step();
  rt::DisplayObject* first = w.root()->getChildAt(12);
  ASSERT_NE(first->symbol(), nullptr);
  EXPECT_EQ(first->symbol()->id, "skidding_img");
  EXPECT_EQ(w.root()->getChildAt(11)->name, "paisaje11") << "the twelve lowest children stay beneath";
  // The first mark is nearly invisible: at speed 2.05 its alpha is 0.00205, and at the maximum of
  // 100 it would be 0.1.
  EXPECT_NEAR(first->alpha, game->speed() / 100 * 0.1, 1e-9);
  w.step();
  EXPECT_EQ(w.root()->getChildAt(13), first) << "the new mark lies beneath it";
  std::size_t most = 0;
  for (int i = 0; i < 600; ++i) {
    w.step();
    most = std::max(most, game->trailCount());
  }
  // Marks are counted among the stage's children as well, so that one dropped from the game's own
  // list but left on the stage, or the reverse, shows as a difference.
  int marks = 0;
  for (int i = 0; i < w.root()->numChildren(); ++i) {
    rt::DisplayObject* c = w.root()->getChildAt(i);
    if (!c->symbol() || c->symbol()->id != "skidding_img") continue;
    ++marks;
    EXPECT_GE(c->getBounds().right(), 0) << "a mark wholly off the stage stays";
  }
  EXPECT_EQ(static_cast<std::size_t>(marks), game->trailCount());
  // At a mark a frame there would be over 600 by now if none left; the lower bound shows that they
  // do not go too early either.
  EXPECT_LT(most, 300u);
  EXPECT_GT(most, 50u);
}

}  // namespace
