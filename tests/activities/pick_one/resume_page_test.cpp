// L5P4, the pick-one page whose right options let the page play on from its
// stop: each starts its question's token at the token's own label, every
// wrong option plays the shared wrong-answer clip mal, and frame 1118 goes on
// to the closing part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/package.h"
#include "runtime/symbol.h"

#include "tests/activities/pick_one/pick_one_world.h"

namespace {

using pickonetest::cueFrames;
using pickonetest::World;

const std::vector<int> kWaits{579, 666, 766, 876, 981, 1095};
const std::vector<std::string> kRights{"S_124", "S_135", "S_137", "S_139", "S_141", "S_143"};
const std::vector<std::string> kMarks{"1nn", "2n", "3n", "4n", "5n", "6n"};
constexpr const char* kWrong = "S_126";

std::string token(std::size_t k) { return "ficha" + std::to_string(k + 1) + "n"; }

class ResumePage : public ::testing::Test {
 protected:
  World w{playertest::realContentDir()};
  void SetUp() override {
    w.host.state.v_modulo_pasosLeccionesApp = "1,2";
    ASSERT_TRUE(w.open("U1/L5P4")) << w.lastError;
  }
  bool waitingOn(std::size_t k) { return w.waitsOn(kWaits[k]); }
  rt::Clip* tokenClip(std::size_t k) { return w.clip(token(k)); }
  int tokenLabel(std::size_t k) {
    rt::Clip* t = tokenClip(k);
    return t ? t->frameOfLabel(kMarks[k]).value_or(0) : 0;
  }
  // Touches question k's option of the class (the first on the stage).
  bool touch(const std::string& cls) { return w.clickClass(cls); }
};

TEST_F(ResumePage, CarriesItsRowStopsJumpAndNoOtherCue) {
  pickonetest::expectRow(w, 1241, 1242, 1243, "L5P5");
  const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "Wait"), kWaits);
  std::size_t cues = 0;
  for (const auto& r : t["cues"]) cues += r["cues"].size();
  EXPECT_EQ(cues, kWaits.size()) << "no mouth or clip cue";
  ASSERT_EQ(t["activityTable"]["jumps"].size(), 1u);
  EXPECT_EQ(t["activityTable"]["jumps"][0]["frame"], 1118);
  EXPECT_EQ(t["activityTable"]["jumps"][0]["to"], "fin");
  EXPECT_GT(w.labelFrame("fin"), 1118);
  EXPECT_LT(w.labelFrame("fin"), 1241);
}

// Every class of the page at every stop: question K shows its own right
// option and wrong ones only, the right one starts token K at its label and
// resumes the page in place, a wrong one starts mal from frame 2.
TEST_F(ResumePage, AtEachStopOnlyItsOwnOptionsStandAndEachClassDoesItsStep) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    w.root()->gotoAndStop(kWaits[k]);
    for (std::size_t o = 0; o < kRights.size(); ++o)
      EXPECT_EQ(w.ofClass(kRights[o]).size(), o == k ? 1u : 0u) << "question " << k + 1 << " " << kRights[o];
    ASSERT_EQ(w.ofClass(kWrong).size(), 2u) << "question " << k + 1;
    for (rt::DisplayObject* wrong : w.ofClass(kWrong)) {
      ASSERT_TRUE(w.driver.click(wrong));
      EXPECT_EQ(w.frameOf("mal"), 2);
      EXPECT_TRUE(w.clip("mal")->isPlaying());
      EXPECT_FALSE(w.root()->isPlaying());
      EXPECT_EQ(w.frame(), kWaits[k]);
    }
    ASSERT_TRUE(touch(kRights[k]));
    ASSERT_GT(tokenLabel(k), 0) << token(k);
    EXPECT_EQ(tokenClip(k)->currentFrame(), tokenLabel(k)) << token(k);
    EXPECT_TRUE(tokenClip(k)->isPlaying());
    EXPECT_TRUE(w.root()->isPlaying());
    EXPECT_EQ(w.frame(), kWaits[k]) << "a resume, no jump";
    for (std::size_t o = 0; o < kRights.size(); ++o)
      if (o != k) {
        EXPECT_EQ(tokenClip(o)->currentFrame(), 1) << "only token " << k + 1 << " starts";
      }
    tokenClip(k)->gotoAndStop(1);
    w.clip("mal")->gotoAndStop(1);
  }
}

TEST_F(ResumePage, WrongThenRightAtEachStopReachesTheClosingPartAndHandsOver) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    ASSERT_TRUE(waitingOn(k)) << "question " << k + 1;
    ASSERT_TRUE(touch(kWrong));
    w.step(60);
    EXPECT_EQ(w.frame(), kWaits[k]) << "a wrong answer never passes the stop";
    ASSERT_TRUE(touch(kRights[k]));
    w.step();
    EXPECT_EQ(w.frame(), kWaits[k] + 1);
  }
  // Frame 1118 sends the page on to "fin": the frames between are never shown.
  ASSERT_TRUE(w.stepTo(1117));
  w.step();
  EXPECT_EQ(w.frame(), w.labelFrame("fin"));
  ASSERT_TRUE(w.stepTo(1241));
  // Each token stays where its animation left it.
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    EXPECT_EQ(tokenClip(k)->currentFrame(), tokenClip(k)->totalFrames()) << token(k);
    EXPECT_FALSE(tokenClip(k)->isPlaying()) << token(k);
  }
  pickonetest::expectReportAndHandOver(w, "L5P4", "4", "L5P5");
}

TEST_F(ResumePage, WrongTouchesRestartMalAndTheRightOneResumesWhileMalPlaysOn) {
  ASSERT_TRUE(waitingOn(0));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(touch(kWrong));
    EXPECT_EQ(w.frameOf("mal"), 2) << i;
    w.step(7);
    EXPECT_EQ(w.frame(), kWaits[0]);
  }
  w.step(30);
  EXPECT_EQ(w.frameOf("mal"), w.clip("mal")->totalFrames()) << "mal rests at its end";
  EXPECT_FALSE(w.clip("mal")->isPlaying());
  ASSERT_TRUE(touch(kWrong));
  w.step(3);
  ASSERT_TRUE(touch(kRights[0]));
  w.step(5);
  EXPECT_EQ(w.frame(), kWaits[0] + 5);
  EXPECT_EQ(w.frameOf("mal"), 10) << "mal plays on to its end";
}

// Touched while the page still plays towards the stop, the right option
// starts its token; the resume does nothing on a playing page, which still
// stops at the question. A second touch starts the token again.
TEST_F(ResumePage, ARightTouchDuringTheLeadInStartsTheTokenButDoesNotSkipTheStop) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(touch(kRights[0]));
  ASSERT_TRUE(w.stepTo(kWaits[1] - 20));
  ASSERT_TRUE(touch(kRights[1]));
  EXPECT_EQ(tokenClip(1)->currentFrame(), tokenLabel(1));
  w.step(6);
  ASSERT_TRUE(touch(kRights[1]));
  EXPECT_EQ(tokenClip(1)->currentFrame(), tokenLabel(1)) << "started again from its label";
  w.step(14);
  EXPECT_EQ(w.frame(), kWaits[1]);
  EXPECT_FALSE(w.root()->isPlaying()) << "the page still stops at the question";
  w.step(30);
  EXPECT_EQ(w.frame(), kWaits[1]);
  ASSERT_TRUE(touch(kRights[1]));
  w.step();
  EXPECT_EQ(w.frame(), kWaits[1] + 1);
}

TEST_F(ResumePage, ASecondTouchAfterTheResumeRestartsTheTokenOnly) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(touch(kRights[0]));
  ASSERT_TRUE(waitingOn(1));
  ASSERT_TRUE(touch(kRights[1]));
  tokenClip(1)->gotoAndPlay(tokenLabel(1) + 3);
  ASSERT_TRUE(touch(kRights[1]));
  EXPECT_EQ(tokenClip(1)->currentFrame(), tokenLabel(1));
  EXPECT_EQ(w.frame(), kWaits[1]);
  w.step();
  EXPECT_EQ(w.frame(), kWaits[1] + 1) << "the page plays on unchanged";
  EXPECT_TRUE(w.ofClass(kRights[1]).empty()) << "the option has left the stage with its question";
  // Its next question stops the page; no stale right option stands to resume it.
  ASSERT_TRUE(waitingOn(2));
  w.step(50);
  EXPECT_EQ(w.frame(), kWaits[2]);
}

TEST_F(ResumePage, PauseThenPlayAtAStopCarriesThePagePastItAndRestingTokensStay) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(touch(kRights[0]));
  ASSERT_TRUE(waitingOn(1));
  ASSERT_EQ(tokenClip(0)->currentFrame(), tokenClip(0)->totalFrames());
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(10);
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kWaits[1] + 1);
  EXPECT_EQ(tokenClip(0)->currentFrame(), tokenClip(0)->totalFrames()) << "a resting token stays";
  EXPECT_FALSE(tokenClip(0)->isPlaying());
  EXPECT_EQ(tokenClip(1)->currentFrame(), 1) << "the skipped question's token was never started";
}

TEST_F(ResumePage, BackAtAStopLeavesWithoutAReport) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(touch(kWrong));
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L5P4", "menu unidad1"}));
  EXPECT_TRUE(w.http.requests().empty());
}

}  // namespace
