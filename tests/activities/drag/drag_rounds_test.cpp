// The rounds page L2P8: one piece a round (c6, c5, c1, c2, c3, c4), a landing
// plays the round's right segment into the next round, a miss plays mal_mc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/activities/drag/drag_world.h"

namespace {

using dragtest::DragWorld;

struct Round {
  int stop;
  std::string piece, label, homeX, homeY, startX;
};

const std::vector<Round>& rounds() {
  static const std::vector<Round> r = {
      {764, "c6", "bien1P8", "posx1P8", "posy1P8", "xposP8"},   {1007, "c5", "bien2P8", "posx2P8", "posy2P8", "xpos2P8"},
      {1258, "c1", "bien3P8", "posx3P8", "posy3P8", "xpos3P8"}, {1504, "c2", "bien4P8", "posx4P8", "posy4P8", "xpos4P8"},
      {1749, "c3", "bien5P8", "posx5P8", "posy5P8", "xpos5P8"}, {2000, "c4", "bien6P8", "posx6P8", "posy6P8", "xpos6P8"}};
  return r;
}

class RoundsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.open("U1/L2P8")) << w.lastError;
    ASSERT_TRUE(w.stepTo(764));
  }
  DragWorld w{playertest::realContentDir()};
};

TEST_F(RoundsPage, TheTableHoldsTheSixRounds) {
  const drag::DragTable& t = w.engine()->table();
  ASSERT_EQ(t.stops.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const drag::DragStop& s = t.stops[i];
    const Round& r = rounds()[i];
    std::string k = i == 0 ? "" : std::to_string(i + 1);
    SCOPED_TRACE(r.piece);
    EXPECT_EQ(s.frame, r.stop);
    EXPECT_EQ(s.rightLabel, r.label);
    ASSERT_EQ(s.pieces.size(), 1u);
    EXPECT_EQ(s.pieces[0].piece, r.piece);
    EXPECT_EQ(s.pieces[0].target, r.piece + "Target");
    EXPECT_EQ(s.pieces[0].homeX, r.homeX);
    EXPECT_EQ(s.pieces[0].homeY, r.homeY);
    EXPECT_EQ(std::vector<std::string>({s.wiring, s.press, s.dragStart, s.release, s.startX, s.startY}),
              std::vector<std::string>({"dragObjek" + k + "P8", "startdrag" + k + "P8", "getPos" + k + "P8",
                                        "stopdrag" + k + "P8", "xpos" + k + "P8", "ypos" + k + "P8"}));
    // The right label lies after its stop and before the next stop (the sixth before the applause).
    int at = *w.root()->frameOfLabel(r.label);
    EXPECT_GT(at, r.stop);
    EXPECT_LT(at, i + 1 < 6 ? rounds()[i + 1].stop : 2113);
  }
  EXPECT_EQ(t.wrongClip, "mal_mc");
  EXPECT_EQ(t.wrongFrom.frame, 2);
  ASSERT_EQ(t.starts.size(), 1u);
  EXPECT_EQ(t.starts[0].frame, 2113);
  EXPECT_EQ(t.starts[0].clip, "aplausos_mc");
  EXPECT_EQ(t.starts[0].from.frame, 2);
  EXPECT_TRUE(t.slots.empty());
  for (const char* name : {"casp", "mal_mc", "aplausos_mc"}) EXPECT_NE(w.obj(name), nullptr) << name;
  // No speaker that says nothing stands under the targets.
  EXPECT_EQ(w.obj("loc1"), nullptr);
  EXPECT_NE(w.driver.findByClass("S_174"), nullptr);
  EXPECT_NE(w.driver.findByClass("S_204"), nullptr);
}

TEST_F(RoundsPage, OnlyTheRoundsPieceMoves) {
  EXPECT_EQ(w.stage().cursor(), "hand");
  for (const char* other : {"c1", "c2", "c3", "c4", "c5"}) {
    rt::Point before = w.at(other);
    w.dropNear(other, std::string(other) + "Target");
    EXPECT_EQ(w.at(other).x, before.x) << other;
    EXPECT_EQ(w.at(other).y, before.y) << other;
  }
  EXPECT_EQ(w.frame(), 764);
  EXPECT_EQ(w.frameOf("mal_mc"), 1);
}

TEST_F(RoundsPage, AMissPlaysMalAndKeepsTheHomeOfTheStopFrame) {
  double hx = w.fields().number("posx1P8"), hy = w.fields().number("posy1P8");
  EXPECT_EQ(hx, w.obj("c6")->x());
  w.dropNear("c6", "c5Target");
  EXPECT_EQ(w.obj("c6")->x(), hx);
  EXPECT_EQ(w.obj("c6")->y(), hy);
  EXPECT_EQ(w.frameOf("mal_mc"), 2);
  EXPECT_TRUE(w.playing("mal_mc"));
  EXPECT_EQ(w.frameOf("c5Target"), 1);
  EXPECT_EQ(w.stage().cursor(), "auto");
  w.step(5);
  EXPECT_EQ(w.frame(), 764);
  // Another miss: the home recorded at the stop frame holds.
  w.dragTo("c6", 300, 700);
  EXPECT_EQ(w.obj("c6")->x(), hx);
  EXPECT_EQ(w.fields().number("posx1P8"), hx);
  // A landing while mal_mc plays moves the page at once; mal_mc plays on.
  ASSERT_TRUE(w.playing("mal_mc"));
  int mal = w.frameOf("mal_mc");
  w.dropNear("c6", "c6Target", -20, 20);
  EXPECT_EQ(w.root()->currentLabel(), "bien1P8");
  EXPECT_EQ(w.obj("c6")->x(), w.obj("c6Target")->x());
  w.step();
  EXPECT_EQ(w.frameOf("mal_mc"), mal + 1);
}

TEST_F(RoundsPage, TheRoundsComeInOrderAndThePageReportsOnceAndHandsOver) {
  for (const Round& r : rounds()) {
    SCOPED_TRACE(r.piece);
    ASSERT_TRUE(w.stepTo(r.stop));
    EXPECT_FALSE(w.root()->isPlaying());
    EXPECT_EQ(w.fields().number(r.homeX), w.obj(r.piece)->x());
    w.dropNear(r.piece, r.piece + "Target", 10, 10);
    EXPECT_EQ(w.root()->currentLabel(), r.label);
    // During the right segment the piece lies on its target and takes no drag.
    w.step(3);
    w.dragTo(r.piece, 300, 700);
    EXPECT_EQ(w.obj(r.piece)->x(), w.obj(r.piece + "Target")->x());
  }
  // Earlier rounds' pieces stay where they landed in later rounds.
  ASSERT_TRUE(w.stepTo(2113));
  EXPECT_EQ(w.frameOf("aplausos_mc"), 2);
  ASSERT_TRUE(w.stepTo(2220));
  ASSERT_EQ(w.reports(), 1u);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">8</nombre_paso>"), std::string::npos);
  w.dropNear("c6", "c6Target");
  w.step(5);
  EXPECT_EQ(w.frame(), 2220);
  w.answer(0, playertest::timeAnswer("1,8"));
  w.step(2);  // the answer comes between frames; the page plays on after it
  EXPECT_EQ(w.frame(), 2221);
  w.step(2);
  EXPECT_EQ(w.frame(), 2223);
  EXPECT_TRUE(w.host.calls.empty());
  w.step();
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas L2P8");
  EXPECT_EQ(w.host.calls[1], "goMovie L2P9");
  EXPECT_EQ(w.reports(), 1u);
}

TEST_F(RoundsPage, PlayMovesTheRoundOnWithoutItsLanding) {
  w.click("pause_btn");
  w.click("play_btn");
  ASSERT_TRUE(w.stepTo(1007));
  EXPECT_EQ(w.frameOf("mal_mc"), 1);
  EXPECT_EQ(w.frameOf("aplausos_mc"), 1);
  // Round 1's piece takes no drag in round 2.
  rt::Point before = w.at("c6");
  w.dropNear("c6", "c6Target");
  EXPECT_EQ(w.at("c6").x, before.x);
  EXPECT_EQ(w.frame(), 1007);
}

TEST_F(RoundsPage, APromptClipReplaysAndChangesNothingElse) {
  rt::DisplayObject* prompt = w.driver.findByClass("S_174");
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(w.driver.click(prompt));
  EXPECT_EQ(prompt->asClip()->currentLabel(), "in");
  w.step(50);
  EXPECT_EQ(prompt->asClip()->currentLabel(), "normal");
  EXPECT_FALSE(prompt->asClip()->isPlaying());
  EXPECT_EQ(w.frame(), 764);
  EXPECT_EQ(w.frameOf("mal_mc"), 1);
}

}  // namespace
