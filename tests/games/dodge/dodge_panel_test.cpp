// The page around the run on the real L8P10 page: the start panel's title
// pieces and caption, the switches, the in-game back button's roll-over, the
// demonstration, and the pie clock's drawing.
#include <cmath>
#include <numbers>

#include "games/dodge/pie_clock.h"
#include "runtime/graphics.h"
#include "tests/games/dodge/dodge_run_fixture.h"

namespace {

using namespace dodgetest;

// Opens the page but starts no run, so each test picks its own frame to step to and presses the
// start button only if it needs the hero.
class DodgePage : public ::testing::Test {
 protected:
  // Must stay above w: members are built in the order they are declared, and the world is built
  // from this directory's path.
  DataDir dir;
  World w{dir.path()};
  void SetUp() override { ASSERT_TRUE(w.openGame()) << w.lastError; }
  // Returns 0 both for a sharp object and for a missing one. The tests read the object's alpha
  // first, so a wrong path does not pass for a sharp piece.
  double blurOf(const std::string& path) const {
    rt::DisplayObject* o = w.object(path);
    return o && !o->filters.empty() ? o->filters.front().blurX : 0;
  }
};

TEST_F(DodgePage, TheTitlePiecesComeSharpOneAfterAnother) {
  ASSERT_TRUE(w.stepTo(kPrepare));
  for (int i = 0; i <= 10; ++i) {
    const std::string c = "mess_mc.c" + std::to_string(i);
    EXPECT_EQ(w.object(c)->alpha, 0) << c;
    EXPECT_EQ(blurOf(c), 30) << c;
  }
  // One second catches the stagger in three stages: the first piece finished, the sixth half
  // shown, the eleventh not yet begun.
  w.step(24);  // 1.0 s
  EXPECT_EQ(w.object("mess_mc.c0")->alpha, 1);
  EXPECT_EQ(blurOf("mess_mc.c0"), 0);
  EXPECT_GT(w.object("mess_mc.c5")->alpha, 0);
  EXPECT_LT(w.object("mess_mc.c5")->alpha, 1);
  EXPECT_EQ(w.object("mess_mc.c10")->alpha, 0) << "the last piece starts at 1.0 s";
  EXPECT_EQ(blurOf("mess_mc.c10"), 30);
  w.step(24);  // 2.0 s
  for (int i = 0; i <= 10; ++i) {
    const std::string c = "mess_mc.c" + std::to_string(i);
    EXPECT_EQ(w.object(c)->alpha, 1) << c;
    EXPECT_EQ(blurOf(c), 0) << c;
  }
}

TEST_F(DodgePage, TheStartCaptionTintsOnOverAndLosesItOnOut) {
  ASSERT_TRUE(w.stepTo(kStartScreen));
  rt::DisplayObject* caption = w.object("mess_mc.btn_start.txt");
  ASSERT_TRUE(w.driver.moveOnto("loader.page.mess_mc.btn_start"));
  // A few frames are given for the tint to arrive; the expected colour is built with the runtime's
  // own tint helper at full strength.
  w.step(3);
  const rt::ColorTransform tinted = rt::ColorTransform::tint(0xB1EBFF, 1);
  EXPECT_NEAR(caption->colorTransform.redOffset, tinted.redOffset, 1e-6);
  EXPECT_NEAR(caption->colorTransform.blueOffset, tinted.blueOffset, 1e-6);
  EXPECT_NEAR(caption->colorTransform.redMultiplier, tinted.redMultiplier, 1e-6);
  w.driver.stage().pointerMove(1000, 380);
  w.step(3);
  EXPECT_TRUE(caption->colorTransform.identity());
  EXPECT_TRUE(w.clip("mess_mc.btn_start")->buttonMode);
  // With its children shut out of the mouse, the caption inside cannot become the target, and the
  // button takes the pointer as a whole.
  EXPECT_FALSE(w.clip("mess_mc.btn_start")->mouseChildren);
}

TEST_F(DodgePage, TheFullScreenSwitchTogglesTheStageAndTheChoiceOutlivesThePage) {
  ASSERT_TRUE(w.stepTo(kStartScreen));
  ASSERT_TRUE(w.click("btn_screen"));
  EXPECT_TRUE(w.driver.stage().fullScreen);
  ASSERT_TRUE(w.click("btn_screen"));
  EXPECT_FALSE(w.driver.stage().fullScreen);
  // The third click leaves full screen on, so the check after leaving can tell a kept choice from
  // the default.
  ASSERT_TRUE(w.click("btn_screen"));
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.movie(), nullptr);
  EXPECT_TRUE(w.driver.stage().fullScreen);
}

TEST_F(DodgePage, TheSwitchesBrightenUnderThePointer) {
  ASSERT_TRUE(w.stepTo(kStartScreen));
  for (const char* name : {"btn_sound", "btn_screen"}) {
    ASSERT_TRUE(w.driver.moveOnto("loader.page." + std::string(name)));
    w.step(5);
    EXPECT_EQ(w.object(name)->alpha, 1) << name;
    w.driver.stage().pointerMove(500, 500);
    w.step(5);
    // The comparison of doubles is exact, so the fade has to land on 0.7 itself and not merely
    // close to it.
    EXPECT_EQ(w.object(name)->alpha, 0.7) << name;
  }
}

TEST_F(DodgePage, TheBackButtonsRollOverActsOnlyWhileTheHeroIsSteered) {
  ASSERT_TRUE(w.stepTo(kStartScreen));
  ASSERT_TRUE(w.click("mess_mc.btn_start"));
  w.step(5);
  ASSERT_TRUE(w.driver.moveOnto("loader.page.btn_back"));
  w.step(5);
  EXPECT_EQ(w.object("btn_back")->alpha, 1);
  w.driver.stage().pointerMove(500, 300);
  w.step(5);
  EXPECT_EQ(w.object("btn_back")->alpha, 0.7);
  // The end is called directly because a click on the button would fade it out, and its alpha
  // would then say nothing about the roll-over.
  w.game()->END();
  ASSERT_TRUE(w.driver.moveOnto("loader.page.btn_back"));
  w.step(5);
  EXPECT_EQ(w.object("btn_back")->alpha, 0.7);
}

TEST_F(DodgePage, TheDemonstrationCrashesMoveTheLivesClipOnAndStartSetsItBack) {
  ASSERT_TRUE(w.stepTo(195));
  EXPECT_EQ(w.driver.labelOf("loader.page.hero.hero_all"), "choque");
  EXPECT_EQ(w.frameOf("explode_mc"), 2);
  ASSERT_TRUE(w.stepTo(227));
  // The second piece has moved while the third is still at rest, which shows that the
  // demonstration sets them off one at a time.
  EXPECT_EQ(w.frameOf("demoAnimado.e2"), 2);
  EXPECT_EQ(w.frameOf("demoAnimado.e3"), 1);
  ASSERT_TRUE(w.stepTo(273));
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(w.frameOf("demoAnimado.e" + std::to_string(k)), 2) << k;
  EXPECT_EQ(w.frameOf("life_mc"), 2) << "the first crash counted";
  ASSERT_TRUE(w.stepTo(288));
  EXPECT_EQ(w.frameOf("hero.hero_all"), 22);
  ASSERT_TRUE(w.stepTo(331));
  EXPECT_EQ(w.frameOf("hero.hero_all"), 2);
  EXPECT_EQ(w.frameOf("explode_mc"), 2);
  ASSERT_TRUE(w.stepTo(kStartScreen));
  // The demonstration's crashes have moved the lives clip from 1 to 3 by now. Starting the run has
  // to put it back to 1, or the child would begin with lives already lost.
  EXPECT_EQ(w.frameOf("life_mc"), 3);
  ASSERT_TRUE(w.click("mess_mc.btn_start"));
  EXPECT_EQ(w.frameOf("life_mc"), 1);
}

TEST_F(DodgePage, TheClockMasksItsPictureWithATurnedShape) {
  ASSERT_TRUE(w.stepTo(kPrepare));
  rt::DisplayObject* mask = w.object("timer_mc.mask_mc");
  ASSERT_NE(mask, nullptr);
  // The quarter turn brings the drawing's zero angle, which points to 3 o'clock, up to 12.
  EXPECT_EQ(mask->rotation(), -90);
  // The picture holds its mask through a weak pointer, so it has to be locked before it can be
  // compared.
  EXPECT_EQ(w.object("timer_mc.time_img")->mask.lock().get(), mask);
  ASSERT_TRUE(w.stepTo(kStartScreen));
  ASSERT_TRUE(w.click("mess_mc.btn_start"));
  EXPECT_FALSE(mask->graphics.empty()) << "START draws the full clock";
}

// The sector's path, in the clock's own coordinates (the mask's quarter turn back applied).
struct Sector {
  int secondsLeft;
  // One curve covers up to an eighth of a turn: 135 of 180 seconds are 270 degrees, which makes 6
  // curves of 45.
  int curves;
  rt::Point end;  // where the arc ends, on the clock: 12 o'clock is (0, -30)
};

class DodgeClock : public ::testing::TestWithParam<Sector> {};

TEST_P(DodgeClock, TheSectorRunsFromTwelveCounterClockwiseOverTheTimeLeft) {
  const Sector& s = GetParam();
  rt::Graphics g;
  dodge::drawTimeSector(g, s.secondsLeft, 180);
  ASSERT_EQ(g.ops().size(), 1u);
  const rt::DrawOp& op = g.ops().front();
  EXPECT_TRUE(op.fill);
  EXPECT_EQ(op.fillColor, 0xFFFFFFu);
  EXPECT_EQ(op.lineWidth, 0) << "a hairline";
  // The same quarter turn as the mask's: it takes the first arc point (30, 0) to (0, -30), which
  // is 12 o'clock.
  const rt::Matrix turn = rt::composeMatrix(0, 0, 1, 1, -90, 0, 0);
  int curves = 0;
  rt::Point arcEnd{};
  // The angle of one curve, for example 1.5 pi / 6 = pi / 4 at 135 seconds. The max keeps the
  // empty sector from dividing by zero.
  const double step = 2 * std::numbers::pi * s.secondsLeft / 180 / std::max(s.curves, 1);
  for (std::size_t i = 0; i < op.path.size(); ++i) {
    const rt::PathCmd& c = op.path[i];
    if (c.kind != rt::PathCmd::CurveTo) continue;
    ++curves;
    arcEnd = turn.apply({c.x, c.y});
    EXPECT_NEAR(std::hypot(c.x, c.y), 30, 1e-9);
    // The control point lies where the tangents at the curve's two ends meet, outside the circle:
    // for 45 degrees at 30 / cos(22.5°), about 32.47.
    EXPECT_NEAR(std::hypot(c.cx, c.cy), 30 / std::cos(step / 2), 1e-9);
  }
  EXPECT_EQ(curves, s.curves);
  // The path needs at least two commands before path[1], the line from the centre to the rim, may
  // be read.
  ASSERT_GE(op.path.size(), 2u);
  EXPECT_EQ(op.path.front().kind, rt::PathCmd::MoveTo);
  const rt::Point start = turn.apply({op.path[1].x, op.path[1].y});
  EXPECT_NEAR(start.x, 0, 1e-9);
  EXPECT_NEAR(start.y, -30, 1e-9) << "from 12 o'clock";
  // At nought seconds there is no curve and so no arc end to compare.
  if (s.curves > 0) {
    EXPECT_NEAR(arcEnd.x, s.end.x, 1e-6);
    EXPECT_NEAR(arcEnd.y, s.end.y, 1e-6);
  }
  EXPECT_NEAR(op.path.back().x, 0, 1e-9);
  EXPECT_NEAR(op.path.back().y, 0, 1e-9) << "back to the centre";
}

// The full clock ends where it began, at 12. With 90 seconds left the arc stops at 6 o'clock, and
// the last second is a sliver of 2 degrees ending about 1.05 left of 12.
INSTANTIATE_TEST_SUITE_P(SecondsLeft, DodgeClock,
                         ::testing::Values(Sector{180, 8, {0, -30}}, Sector{135, 6, {30, 0}}, Sector{90, 4, {0, 30}},
                                           Sector{1, 1, {-30 * std::sin(std::numbers::pi / 90), -30 * std::cos(std::numbers::pi / 90)}},
                                           Sector{0, 0, {0, 0}}),
                         [](const auto& info) { return "At" + std::to_string(info.param.secondsLeft); });

TEST(DodgeClockArc, AnArcPastAFullTurnIsCutToOne) {
  rt::Graphics g;
  g.moveTo(30, 0);
  // Uncut, 1000 degrees at 45 a curve would take 23 curves; cut to 360 they are 8.
  dodge::drawArc(g, 30, 0, 30, 1000, 0);
  int curves = 0;
  for (const auto& c : g.ops().front().path) curves += c.kind == rt::PathCmd::CurveTo;
  EXPECT_EQ(curves, 8);
}

}  // namespace
