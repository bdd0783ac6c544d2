// The numbers page L7P5 on the page test host: nine counted ends of the
// number buttons step the page through its run and its frame after the run
// plays it on; ends outside the run are dropped; the stated sheet, the run
// data and the pause and play of resting clips.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/activities/step_click/step_click_world.h"
#include "tests/player/report_check.h"
#include "tests/player/cue_form.h"

namespace {

using stepclicktest::World;

// Plays number buttons to their ends and checks that each end, not the click that started it,
// moves L7P5 one frame through its run, 279 to 287. Which button ends does not matter, only where
// the page stands at that moment: an end outside the run is dropped. Reaching 288 sets the page
// playing towards its report. Most tests start at the first run frame and measure time in steps
// from a click, so the counts depend on a button needing 37 steps to finish. The last test
// compares the page's cue data with the expected rows.
constexpr int kFirst = 279, kLast = 287, kAfter = 288, kReport = 375;
constexpr int kEnd = 38;  // a number button's end, 36 frames after its frame 2

std::string button(int k) { return "numero" + std::to_string(k); }

class Numbers : public ::testing::Test {
 protected:
  World w;
  void SetUp() override { ASSERT_TRUE(w.openAt("L7P5", kFirst)) << w.lastError; }
  // A click on a resting button; its end comes 37 frames later.
  void playButton(int k) {
    ASSERT_TRUE(w.resting(button(k), 1)) << button(k);
    ASSERT_TRUE(w.click(button(k)));
  }
  // Counts from a click made just before on a button at frame 1: 37 steps bring it to 38. Steps
  // taken in between must be subtracted by the caller.
  void toEnd() { w.step(kEnd - 1); }
};

TEST_F(Numbers, NineEndsStepThePageThroughItsRunIntoFrame288WhichPlaysItOnAndATenthEndChangesNothing) {
  w.step(20);
  EXPECT_EQ(w.frame(), kFirst) << "the page waits in its run";
  EXPECT_EQ(w.frameOf("randy.pico"), 1);
  for (int k = 1; k <= 9; ++k) {
    playButton(k);
    toEnd();
    EXPECT_EQ(w.frameOf(button(k)), kEnd);
    // The ninth end moves the page from 287 to 288, where it plays instead of waiting, so that
    // round is checked after the loop.
    if (k < 9) {
      EXPECT_EQ(w.frame(), kFirst + k) << k;
      EXPECT_FALSE(w.root()->isPlaying());
    }
  }
  EXPECT_EQ(w.frame(), kAfter);
  EXPECT_TRUE(w.root()->isPlaying()) << "the frame after the run plays the page on";
  playButton(10);
  w.step(5);
  const int at = w.frame();
  // Button 10 has already run 5 steps, so its end falls 32 steps into these 37. A page that moves
  // exactly 37 frames was neither halted nor pushed on by it.
  toEnd();
  EXPECT_EQ(w.frame(), at + kEnd - 1) << "an end after the run neither stops nor steps the page";
  playertest::expectReportAndHandOver(w, kReport, "5", "L7P5", "L7P6");
}

TEST_F(Numbers, OneButtonPlayedNineTimesIsEnoughAndAClickOnAFinishedButtonOnlyBringsItBackToRest) {
  for (int n = 1; n <= 9; ++n) {
    playButton(1);
    w.step(10);
    ASSERT_TRUE(w.click(button(1))) << "a click on a playing button";
    // 10 steps before the second click and 27 after it make the usual 37, so the click on the
    // playing button did not restart it.
    w.step(kEnd - 11);
    ASSERT_TRUE(w.resting(button(1), kEnd));
    EXPECT_EQ(w.frame(), kFirst + n);
    // On 288 the page is playing, so the check below that it has not moved would no longer hold.
    if (n == 9) break;
    ASSERT_TRUE(w.click(button(1)));
    w.step(3);
    EXPECT_TRUE(w.resting(button(1), 1)) << "back at rest";
    EXPECT_EQ(w.frame(), kFirst + n) << "without a step";
  }
  EXPECT_EQ(w.frame(), kAfter);
  EXPECT_TRUE(w.root()->isPlaying());
}

TEST_F(Numbers, AClickOnAFinishedButtonLeavesTheNumberWordsAlone) {
  playButton(2);
  w.step(2);
  const int wordStart = *w.clip("numeros")->frameOfLabel("dos");
  EXPECT_GE(w.frameOf("numeros"), wordStart) << "the button's frame 2 sent the words to its label";
  EXPECT_LE(w.frameOf("numeros"), wordStart + 2);
  // Long enough for the button to finish and for the words to come to rest, so any later change in
  // numeros would come from the click on the finished button.
  w.step(60);
  const int rested = w.frameOf("numeros");
  ASSERT_TRUE(w.resting(button(2), kEnd));
  ASSERT_TRUE(w.click(button(2)));
  w.step(3);
  EXPECT_EQ(w.frameOf("numeros"), rested);
}

TEST_F(Numbers, TwoEndsInOneTickOn286StepTwiceAndOn287PlayTheRunOnOnce) {
  for (int k = 1; k <= 7; ++k) {
    playButton(k);
    toEnd();
  }
  ASSERT_EQ(w.frame(), 286);
  playButton(8);
  playButton(9);
  // Both buttons were clicked in the same tick, so both ends fall on the 37th step and are handled
  // one after the other: the first makes 287, the second 288.
  toEnd();
  EXPECT_EQ(w.frame(), kAfter) << "286 to 287, then 288";
  EXPECT_TRUE(w.root()->isPlaying());

  World again;
  ASSERT_TRUE(again.openAt("L7P5", kFirst));
  for (int k = 1; k <= 8; ++k) {
    ASSERT_TRUE(again.click(button(k)));
    again.step(kEnd - 1);
  }
  ASSERT_EQ(again.frame(), kLast);
  ASSERT_TRUE(again.click(button(9)));
  ASSERT_TRUE(again.click(button(10)));
  // The first end takes 287 to 288. The second then finds the page outside the run, so it must not
  // push it to 289; only the next tick does that.
  again.step(kEnd - 1);
  EXPECT_EQ(again.frame(), kAfter) << "the second end comes after the run and is dropped";
  again.step();
  EXPECT_EQ(again.frame(), kAfter + 1);
}

TEST_F(Numbers, TheNineButtonWhoseFrameTwoMovesNoWordStepsThePageLikeAnyOther) {
  const int rested = w.frameOf("numeros");
  playButton(9);  // class S_77
  w.step(2);
  EXPECT_EQ(w.frameOf("numeros"), rested);
  // 2 + 35 is 37 steps, the button's full length, so its end has just been counted.
  w.step(kEnd - 3);
  EXPECT_EQ(w.frame(), kFirst + 1);
}

TEST(NumbersEarly, AnEndBeforeTheRunLeavesThePagePlayingAndTheRunStillNeedsNineEnds) {
  World w;
  ASSERT_TRUE(w.openAt("L7P5", 230)) << w.lastError;
  ASSERT_TRUE(w.click(button(3)));
  w.step(kEnd - 1);
  EXPECT_EQ(w.frame(), 230 + kEnd - 1);
  EXPECT_TRUE(w.root()->isPlaying());
  ASSERT_TRUE(w.stepTo(kFirst));
  w.step(10);
  EXPECT_EQ(w.frame(), kFirst);
  // Button 3 still rests on 38 from its early end and needs one extra click to return to 1 before
  // it can play again. The others skip that click.
  for (int k = 1; k <= 8; ++k) {
    if (!w.resting(button(k), 1)) {
      ASSERT_TRUE(w.click(button(k)));  // a finished one back to rest
    }
    w.step(3);
    ASSERT_TRUE(w.click(button(k)));
    w.step(kEnd - 1);
  }
  // Eight ends from 279 give 287. Had the early end been saved up, the page would be on 288 and
  // playing.
  EXPECT_EQ(w.frame(), kLast);
  EXPECT_FALSE(w.root()->isPlaying());
}

TEST_F(Numbers, PlayOnARunFrameGoesToTheNextRunFrameAndOnTheLastPastTheRun) {
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kFirst + 1);
  w.step(5);
  EXPECT_EQ(w.frame(), kFirst + 1) << "the next run frame waits again";
  w.root()->gotoAndStop(kLast);
  ASSERT_TRUE(w.click("play_btn"));
  w.step(3);
  EXPECT_EQ(w.frame(), kAfter + 2);
}

TEST_F(Numbers, PauseAndPlayKeepRestingAndFinishedButtonsAndClosedMouthsAtRest) {
  playButton(1);
  toEnd();
  ASSERT_EQ(w.frame(), kFirst + 1);
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step(2);
  EXPECT_TRUE(w.resting(button(1), kEnd));
  for (int k = 2; k <= 10; ++k) EXPECT_TRUE(w.resting(button(k), 1)) << k;
  EXPECT_TRUE(w.resting("randy.pico", 1));
  // No run frame has a cue for this mouth, so only pause and play leaving it alone keeps it
  // closed. The beak is also closed by the cue on each run frame.
  EXPECT_TRUE(w.resting("casp.cara.boca", 1));
}

TEST(NumbersCinco, CincoRestsThroughPauseAndPlayUntilFrame166StartsIt) {
  World w;
  ASSERT_TRUE(w.openAt("L7P5", 120)) << w.lastError;
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_TRUE(w.resting("cinco", 1));
  ASSERT_TRUE(w.stepTo(166));
  EXPECT_EQ(w.frameOf("cinco"), 2);
}

// A step moves the page only on a run frame; on any other it is dropped.
TEST(NumbersStep, AStepIsThePagesNextFrameOnARunFrameAndDroppedOnAnyOther) {
  struct Case {
    int at;
    bool steps;
  };
  // 278 and 288 are the frames just outside the run, 279 and 287 its two ends.
  for (Case c : {Case{100, false}, Case{278, false}, Case{kFirst, true}, Case{283, true}, Case{kLast, true},
                 Case{kAfter, false}, Case{330, false}}) {
    World w;
    ASSERT_TRUE(w.open("U1/L7P5"));
    w.step(3);
    w.root()->gotoAndStop(c.at);
    EXPECT_EQ(w.activity()->step(), c.steps) << c.at;
    EXPECT_EQ(w.frame(), c.steps ? c.at + 1 : c.at) << c.at;
    const int now = c.steps ? c.at + 1 : c.at;
    // This holds even for the case that starts on 288: gotoAndStop asks for a stop and step() is
    // dropped, yet arriving there sets the page playing.
    EXPECT_EQ(w.root()->isPlaying(), now == kAfter) << c.at << ": only frame 288, however reached, plays the page on";
  }
}

// The sheet as the page states it: rows and run data, 30 entries.
TEST(NumbersSheet, L7P5KeepsItsStatedSheetAndItsRunData) {
  World w;
  ASSERT_TRUE(w.open("U1/L7P5"));
  const nlohmann::json& tables = rt::packageOf(*w.movie())->tables();
  // JSON arrays compare in order, so a cue that is added, missing or moved within its row fails
  // the test.
  const nlohmann::json want = nlohmann::json::parse(R"([
    {"frame": 16, "cues": [["MouthClose", "randy.pico"], ["MouthOpen", "casp.cara.boca"]]},
    {"frame": 99, "cues": [["MouthClose", "casp.cara.boca"]]},
    {"frame": 166, "cues": [["ClipStart", "cinco", 2]]},
    {"frame": 279, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 280, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 281, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 282, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 283, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 284, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 285, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 286, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 287, "cues": [["Wait"], ["MouthClose", "randy.pico"]]},
    {"frame": 291, "cues": [["MouthClose", "randy.pico"], ["MouthClose", "casp.cara.boca"]]},
    {"frame": 311, "cues": [["MouthClose", "randy.pico"], ["MouthOpen", "casp.cara.boca"]]},
    {"frame": 348, "cues": [["MouthClose", "casp.cara.boca"]]}])");
  EXPECT_EQ(tables["cues"], want);
  EXPECT_EQ(tables["activityTable"]["playOn"], nlohmann::json::array({kAfter}));
  EXPECT_TRUE(playertest::checkCueForm(tables).empty());
  const auto& row = w.page()->row();
  EXPECT_EQ(row.report, kReport);
  EXPECT_EQ(row.nextPage, 376);
  EXPECT_EQ(row.exit, 377);
  EXPECT_EQ(row.backLabel, "back5");
  nlohmann::json noRun = tables;
  // The run data counts as one entry, so erasing it from this copy takes the total from 30 to 29
  // and must give just that message.
  noRun["activityTable"].erase("playOn");
  EXPECT_EQ(playertest::checkCueForm(noRun), std::vector<std::string>{"entries: 29, stated 30"});
  nlohmann::json open = tables;
  // Replacing the second cue of row 283 keeps the number of entries the same, so the complaint has
  // to come from the beak being opened on a run frame.
  playertest::cueRowAt(open, 283)["cues"][1] = nlohmann::json::array({"MouthOpen", "randy.pico"});
  EXPECT_FALSE(playertest::checkCueForm(open).empty()) << "a run frame that does not close the beak";
}

}  // namespace
