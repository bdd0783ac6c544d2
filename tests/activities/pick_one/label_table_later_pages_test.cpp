// The label-table pick-one pages of lesson 8 as shipped, on the page test
// host: L8P8 (arrayLabel holds the right-answer stretches, nextLabel is set
// in the stretch before each question, every option answers the pointer
// entering it) and L8P4's feedback timing on L3P3's timeline.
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

// At a wait: two clicks on the right option `gap` frames apart; the page
// stays until `frames` after the second, then goes to the label.
void movesOnceAfterTheSecondClick(World& w, const char* right, int gap, int frames, const std::string& label) {
  const int wait = w.frame();
  ASSERT_TRUE(w.clickClass(right));
  w.step(gap);
  ASSERT_TRUE(w.clickClass(right));
  w.step(frames - 1);
  EXPECT_EQ(w.frame(), wait) << "the first click's end never comes";
  w.step();
  EXPECT_EQ(w.frame(), w.labelFrame(label));
}

const std::vector<int> kWaits{830, 957, 1107};
const std::vector<std::string> kStretches{"p1-buena", "p2-buena", "p3-buena"};
constexpr const char* kRight = "alternativaBuena_mc_78";
constexpr const char* kWrong = "alternativaMala_mc_76";

class StretchTablePage : public ::testing::Test {
 protected:
  World w{playertest::realContentDir()};
  void SetUp() override {
    w.host.state.v_modulo_pasosLeccionesApp = "1,2";
    ASSERT_TRUE(w.open("U1/L8P8")) << w.lastError;
  }
  bool waitingOn(std::size_t k) {
    for (int i = 0; i < 3000; ++i) {
      if (w.frame() == kWaits[k] && !w.root()->isPlaying()) return true;
      w.step();
    }
    return false;
  }
  std::vector<std::string> arrayLabel() { return w.movie()->fields().list("arrayLabel"); }
};

TEST_F(StretchTablePage, CarriesItsRowWaitsLabelsAndClasses) {
  const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "Wait"), kWaits);
  EXPECT_EQ(t["cues"].size(), 3u) << "no mouth cue, no other cue";
  const auto& row = w.page()->row();
  EXPECT_EQ(row.report, 1277);
  EXPECT_EQ(row.nextPage, 1278);
  EXPECT_EQ(row.exit, 1279);
  EXPECT_EQ(row.nextTag(), "L8P9");
  const std::vector<std::pair<int, int>> bounds{{831, 862}, {958, 989}, {1108, 1276}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_GE(w.labelFrame(kStretches[k]), bounds[k].first) << kStretches[k];
    EXPECT_LE(w.labelFrame(kStretches[k]), bounds[k].second) << kStretches[k];
  }
  for (std::size_t k = 0; k < 3; ++k) {
    w.root()->gotoAndStop(kWaits[k]);
    EXPECT_EQ(w.ofClass(kRight).size(), 1u) << k + 1;
    EXPECT_GE(w.ofClass(kWrong).size(), 1u) << k + 1;
    for (const char* named : {"bien_mc", "mal_mc", "overBoton", "anima"}) EXPECT_NE(w.clip(named), nullptr) << named;
    EXPECT_EQ(w.clip("bien_mc")->symbol()->id, "good_84");
  }
}

TEST_F(StretchTablePage, TheTableAndNextLabelAreSetAtTheirFramesOnly) {
  ASSERT_TRUE(w.stepTo(741));
  EXPECT_TRUE(arrayLabel().empty());
  EXPECT_EQ(w.field("nextLabel"), "");
  w.step();
  EXPECT_EQ(arrayLabel(), (std::vector<std::string>{"p1-buena", "p2-buena", "p3-buena", "final"}));
  EXPECT_EQ(w.field("nextLabel"), "p1-buena");
  ASSERT_TRUE(waitingOn(0));
  EXPECT_EQ(w.field("nextLabel"), "p1-buena") << "the stop sets nothing";
  ASSERT_TRUE(w.clickClass(kRight));
  ASSERT_TRUE(w.stepTo(861));
  EXPECT_EQ(w.field("nextLabel"), "p1-buena");
  w.step();
  EXPECT_EQ(w.field("nextLabel"), "p2-buena");
  ASSERT_TRUE(waitingOn(1));
  ASSERT_TRUE(w.clickClass(kRight));
  ASSERT_TRUE(w.stepTo(989));
  EXPECT_EQ(w.field("nextLabel"), "p3-buena");
}

// At each stop: wrong picks play mal_mc and the page keeps waiting; the right
// pick plays bien_mc, whose frame 70, 68 frames on, sends the page to the
// question's stretch.
TEST_F(StretchTablePage, WrongPicksWaitAndTheRightOneMovesThePageWhenBienMcEnds) {
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(waitingOn(k)) << k + 1;
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(w.clickClass(kWrong)) << k + 1;
      EXPECT_EQ(w.frameOf("mal_mc"), 2);
      w.step(60);
      EXPECT_EQ(w.frame(), kWaits[k]) << "a wrong pick sends the page nowhere";
      EXPECT_FALSE(w.clip("mal_mc")->isPlaying()) << "mal_mc comes to rest at its end";
    }
    ASSERT_TRUE(w.clickClass(kRight));
    EXPECT_EQ(w.frameOf("bien_mc"), 2);
    w.step(67);
    EXPECT_EQ(w.frame(), kWaits[k]);
    w.step();
    EXPECT_EQ(w.frameOf("bien_mc"), 70);
    EXPECT_EQ(w.frame(), w.labelFrame(kStretches[k])) << k + 1;
  }
  ASSERT_TRUE(w.stepTo(1277));
  pickonetest::expectReportAndHandOver(w, "L8P8", "8", "L8P9");
}

TEST_F(StretchTablePage, ASecondRightClickRestartsBienMcAndThePageMovesOnce) {
  ASSERT_TRUE(waitingOn(0));
  movesOnceAfterTheSecondClick(w, kRight, 40, 68, "p1-buena");
}

// nextLabel holds the question's stretch while it is asked: a right click
// before the stop moves the page there 68 frames later, never stopping.
TEST_F(StretchTablePage, ARightClickBeforeTheStopMovesThePage68FramesLater) {
  ASSERT_TRUE(w.stepTo(750));
  ASSERT_TRUE(w.clickClass(kRight));
  ASSERT_TRUE(w.stepTo(817, 100));
  w.step();
  EXPECT_EQ(w.frame(), w.labelFrame("p1-buena"));
}

// A wrong click while bien_mc plays, or mal_mc ending after the page moved on,
// changes nothing: only bien_mc moves the page.
TEST_F(StretchTablePage, AWrongFeedbackEndingAfterARightAnswerMovesNothing) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(kRight));
  w.step(60);
  ASSERT_TRUE(w.clickClass(kWrong));
  w.step(8);
  EXPECT_EQ(w.frame(), w.labelFrame("p1-buena"));
  EXPECT_TRUE(w.clip("mal_mc")->isPlaying());
  w.step(40);
  EXPECT_EQ(w.frame(), w.labelFrame("p1-buena") + 40);
  ASSERT_TRUE(waitingOn(1));
}

// Each pointer entry onto an option restarts overBoton; it never moves the page.
TEST_F(StretchTablePage, EveryPointerEntryRestartsOverBotonAndChangesNoPage) {
  ASSERT_TRUE(waitingOn(0));
  auto rights = w.ofClass(kRight);
  auto wrongs = w.ofClass(kWrong);
  ASSERT_EQ(rights.size(), 1u);
  ASSERT_GE(wrongs.size(), 2u);
  for (rt::DisplayObject* o : {rights[0], wrongs[0], wrongs[1], rights[0]}) {
    ASSERT_TRUE(w.driver.moveOnto(o));
    EXPECT_EQ(w.frameOf("overBoton"), 2);
    w.step(5);
    EXPECT_EQ(w.frameOf("overBoton"), 7);
  }
  w.step(40);
  EXPECT_FALSE(w.clip("overBoton")->isPlaying()) << "it comes to rest at its end";
  EXPECT_EQ(w.frame(), 830);
  EXPECT_EQ(w.frameOf("bien_mc"), 1);
  EXPECT_EQ(w.frameOf("mal_mc"), 1);
  // While a feedback plays, too.
  ASSERT_TRUE(w.clickClass(kRight));
  ASSERT_TRUE(w.driver.moveOnto(wrongs[0]));
  EXPECT_EQ(w.frameOf("overBoton"), 2);
}

TEST_F(StretchTablePage, PauseAtAStopThenPlayCarriesThePagePastIt) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), 831);
  EXPECT_EQ(w.frameOf("bien_mc"), 1) << "the parked feedback stays";
}

// ---------------------------------------------------------------- L8P4

class L8P4Feedback : public ::testing::Test {
 protected:
  World w{playertest::realContentDir()};
  void SetUp() override { ASSERT_TRUE(w.open("U1/L8P4")) << w.lastError; }
};

TEST_F(L8P4Feedback, ThePageMoves61FramesAfterTheLastRightClick) {
  ASSERT_TRUE(w.stepTo(544));
  movesOnceAfterTheSecondClick(w, "seleccionBien_btn_86", 20, 61, "p2");
}

TEST_F(L8P4Feedback, RepeatedWrongClicksSendThePageBackOnce) {
  ASSERT_TRUE(w.stepTo(544));
  int entries = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.clickClass("seleccionMal_btn_84"));
    w.step(30);
  }
  for (int i = 0; i < 200; ++i) {
    w.step();
    entries += w.frame() == w.labelFrame("p1");
  }
  EXPECT_EQ(entries, 1);
}

// The further wrong option of question 1 asks it again at once, and again when
// mal_mc ends while the page is still on question 1; not once it has moved on.
TEST_F(L8P4Feedback, TheFurtherWrongOptionJumpsAtOnceAndAgainOnlyWhileStillOnQuestionOne) {
  const int p1 = w.labelFrame("p1");
  ASSERT_TRUE(w.stepTo(544));
  ASSERT_TRUE(w.clickClass("seleccionMal_btncopia_96"));
  EXPECT_EQ(w.frame(), p1);
  ASSERT_TRUE(w.stepTo(544));
  w.step(132 - (544 - p1) - 1);
  EXPECT_EQ(w.frameOf("mal_mc"), 133);
  w.step();
  EXPECT_EQ(w.frame(), p1) << "mal_mc's frame 134 asks question 1 again";
  // Once question 1 is won, mal_mc's end leaves the page where it is.
  ASSERT_TRUE(w.stepTo(544));
  ASSERT_TRUE(w.clickClass("seleccionMal_btncopia_96"));
  ASSERT_TRUE(w.stepTo(544));
  ASSERT_TRUE(w.clickClass("seleccionBien_btn_86"));
  ASSERT_TRUE(w.stepTo(w.labelFrame("p2"), 70));
  for (int i = 0; i < 150; ++i) {
    w.step();
    ASSERT_NE(w.frame(), p1) << "sent back after question 1 was won";
  }
  EXPECT_EQ(w.frameOf("mal_mc"), 134);
}

}  // namespace
