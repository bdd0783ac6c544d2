// The star quiz page L3P4 played on the page test host (lesson 3's first
// pages are not built): rounds won at their stop frames and while their
// question is spoken, wrong pictures and their replays, the last round's
// check, play and pause on a stop frame, and the hand-over.
#include <gtest/gtest.h>

#include "tests/games/star_quiz/star_quiz_world.h"
#include "tests/games/star_round_checks.h"

namespace {

using namespace starquiztest;

// Each test opens L3P4 in its own World and follows two separate events: a right picture raises
// its round's flag, and a check installed on the stop frame turns that flag into a star and a
// jump. Most tests are about the gap between the two, with the flag raised before the check
// exists, a check left behind, or the last round, which installs none on its stop frame. Step
// counts start at the touch.
class StarQuizFlow : public ::testing::Test {
 protected:
  World w;
  star_quiz::StarQuizGame* game = nullptr;
  void SetUp() override {
    ASSERT_TRUE(w.openQuiz()) << w.lastError;
    game = w.game();
    ASSERT_NE(game, nullptr);
  }
  // The frame a won round leads to: round 2 gives go3, round 10 gives final. A missing label gives
  // 0.
  int labelAfter(int round) const {
    return w.root()->frameOfLabel(round < 10 ? "go" + std::to_string(round + 1) : "final").value_or(0);
  }
  // Touches round K's right picture on its stop frame and steps until the page moves.
  void winAtStop(int round) {
    // Also works from the stop frame itself, so a test may touch a wrong picture there first and
    // then win the round.
    ASSERT_TRUE(w.stepTo(kStops[round - 1])) << round;
    ASSERT_TRUE(w.touch(kRight[round - 1])) << round;
    // stepWhileOn returns the first frame that is not the stop frame, so this checks where the
    // page jumps and not just that it moves.
    EXPECT_EQ(w.stepWhileOn(kStops[round - 1]), labelAfter(round)) << round;
  }
};

TEST_F(StarQuizFlow, TenRightAnswersShowTenStarsReportPageFourAndHandOverToPageFive) {
  for (int k = 1; k <= 10; ++k) {
    winAtStop(k);
    EXPECT_EQ(game->totalEstrellas(), k);
    // Frame 1 of the meter shows no star, so k stars stand on k + 1.
    EXPECT_EQ(w.meter(), k + 1);
    // A round's check is taken away when it fires; one left in place would find the flag still
    // raised.
    EXPECT_FALSE(game->checkInstalled(k));
  }
  EXPECT_EQ(game->numEstrellas(), std::vector<int>(10, 1));
  playertest::expectReportAndHandOver(w, kReport, "4", "L3P4", "L3P5");
}

TEST_F(StarQuizFlow, TheCheckFiresOnTheFrameAfterTheFlagFrame) {
  // Round 1's flag frame is 29, rounds 2 to 9's 28: 27 and 26 frames after the touch.
  for (int k : {1, 2}) {
    ASSERT_TRUE(w.stepTo(kStops[k - 1]));
    ASSERT_TRUE(game->checkInstalled(k));
    ASSERT_TRUE(w.touch(kRight[k - 1]));
    // One step short of the flag, which comes 27 steps after the touch in round 1 and 26 in round
    // 2.
    w.step(k == 1 ? 26 : 25);
    EXPECT_EQ(game->correcta(k), 0);
    w.step();
    EXPECT_EQ(game->correcta(k), 1);
    EXPECT_EQ(w.frame(), kStops[k - 1]) << "a flag is seen on the following frame";
    EXPECT_EQ(game->totalEstrellas(), k - 1);
    // The star and the jump come together, 28 steps after the touch in round 1 and 27 in round 2.
    w.step();
    EXPECT_EQ(w.frame(), labelAfter(k));
    EXPECT_EQ(game->totalEstrellas(), k);
  }
}

TEST_F(StarQuizFlow, FieldsHoldNoValueBeforeTheStartAndAFlagRaisedThenCountsForNothing) {
  // The game has not started here, so the flags hold no value, as opposed to 0.
  ASSERT_TRUE(w.stepTo(100));
  EXPECT_FALSE(game->correcta(1).has_value());
  // Raises round 3's flag directly through the page's method, without any picture.
  ASSERT_TRUE(w.root()->callMethod("correcta3"));
  EXPECT_EQ(game->correcta(3), 1);
  // By this frame the game's start has set all ten flags to 0, the one raised early included.
  ASSERT_TRUE(w.stepTo(538));
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(game->correcta(k), 0) << k;
  EXPECT_EQ(game->labels().nextLabel, "");
  EXPECT_EQ(game->labels().arrayLabels.back(), "final");
  EXPECT_EQ(game->numEstrellas(), std::vector<int>(10, 0));
  ASSERT_TRUE(w.stepTo(kStops[0]));
  EXPECT_EQ(game->labels().nextLabel, "go2");
  w.step(30);
  EXPECT_EQ(w.frame(), kStops[0]) << "round 1 waits for its own right answer";
}

TEST_F(StarQuizFlow, ARightPictureTouchedWhileItsQuestionIsSpokenWinsOnTheFrameAfterTheStop) {
  winAtStop(1);
  // Round 2's question is still being spoken here and its stop frame lies ahead, so no check is in
  // place to see the flag.
  ASSERT_TRUE(w.stepTo(690));
  ASSERT_TRUE(w.touch(kRight[1]));
  ASSERT_TRUE(w.stepTo(kStops[1]));
  EXPECT_EQ(game->correcta(2), 1);
  EXPECT_EQ(game->totalEstrellas(), 1) << "the flag waits for the check";
  // The check put in place on the stop frame finds the flag already up and wins the round on its
  // first look.
  w.step();
  EXPECT_EQ(w.frame(), labelAfter(2));
  EXPECT_EQ(game->totalEstrellas(), 2);
  EXPECT_FALSE(game->checkInstalled(2));
  EXPECT_TRUE(w.root()->isPlaying());
}

TEST_F(StarQuizFlow, AWrongPictureReplaysItsQuestionAndLeavesTheRoundWaiting) {
  ASSERT_TRUE(w.stepTo(kStops[0]));
  ASSERT_TRUE(w.touch(kWrong[0]));
  // The touched picture is on 64 after these 62 steps; it starts the replay on reaching 65, one
  // step later.
  w.step(62);
  rt::Clip* replay = w.clip("audioP1");
  ASSERT_NE(replay, nullptr);
  EXPECT_EQ(replay->currentFrame(), 1);
  w.step();
  EXPECT_EQ(w.one(kWrong[0])->currentFrame(), 65);
  EXPECT_EQ(replay->currentFrame(), 2);
  EXPECT_EQ(w.clip("audioP1.cabeza.boca")->currentFrame(), 2) << "the replay's own head speaks";
  EXPECT_EQ(w.frameOf("cabeza.boca"), 1) << "the page's head stays quiet";
  // Touched again while the replay speaks: the animation restarts and the replay starts over at its 65.
  w.step(10);
  // The picture goes back to its beginning and again needs 63 steps to 65. The replay found on 2
  // is therefore a new one, started by this second touch.
  ASSERT_TRUE(w.touch(kWrong[0]));
  w.step(63);
  EXPECT_EQ(replay->currentFrame(), 2);
  // Enough for the replay to finish and go back to frame 1, where it rests with its mouth closed.
  w.step(35);
  EXPECT_EQ(replay->currentFrame(), 1);
  EXPECT_EQ(w.frameOf("audioP1.cabeza.boca"), 1);
  EXPECT_EQ(w.frame(), kStops[0]);
  EXPECT_EQ(game->correcta(1), 0);
  EXPECT_EQ(game->totalEstrellas(), 0);
  EXPECT_EQ(w.meter(), 1);
  // A wrong picture touched during its replay, then the right one: the round is won as ever.
  ASSERT_TRUE(w.touch(kRight[0]));
  EXPECT_EQ(w.stepWhileOn(kStops[0]), labelAfter(1));
  EXPECT_EQ(w.meter(), 2);
}

// A wrong picture's replay asks the round's question again, in the words the
// head asked it with at the round, every round.
TEST_F(StarQuizFlow, EachReplayAsksItsRoundsQuestionAgain) {
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    // Cleared before the page moves on, so the log holds only what is played on the way to this
    // round's stop.
    w.audio.clearLog();
    ASSERT_TRUE(w.stepTo(kStops[round - 1]));
    std::string asked;
    // Keeps the last spoken narration before the stop, since a later match overwrites an earlier
    // one; rfind with position 0 tests that the id begins with the word.
    for (const auto& e : w.audio.log())
      if (e.kind == rt::RecordingAudio::Entry::Play && e.id.rfind("narracion", 0) == 0 && !e.says.empty())
        asked = e.says.front();
    // Also catches a round in which no narration was logged, as an empty text holds no question
    // mark.
    ASSERT_NE(asked.find('?'), std::string::npos) << "the head asks a question: " << asked;
    w.audio.clearLog();
    ASSERT_TRUE(w.touch(kWrong[round - 1]));
    // The replay starts 63 steps after the touch, so 64 are enough for its line to be logged.
    w.step(64);
    std::vector<std::string> said;
    for (const auto& e : w.audio.log())
      if (e.kind == rt::RecordingAudio::Entry::Play) said.insert(said.end(), e.says.begin(), e.says.end());
    // Comparing the whole list also fails on anything else spoken since the touch, or on the
    // question being said twice.
    EXPECT_EQ(said, std::vector<std::string>{asked});
    winAtStop(round);
  }
}

TEST_F(StarQuizFlow, TheLastRightPictureTouchedBeforeItsStopWaitsAndEndsTheGameAfterTheStop) {
  for (int k = 1; k <= 9; ++k) winAtStop(k);
  ASSERT_TRUE(w.stepTo(1640));
  ASSERT_TRUE(w.touch(kRight[9]));
  // Keeps the lowest frame seen, because a jump back to the question could be over again by the
  // time the stop frame is reached.
  int lowest = w.frame();
  for (int i = 0; i < 200 && w.frame() != kStops[9]; ++i) {
    w.step();
    lowest = std::min(lowest, w.frame());
  }
  EXPECT_EQ(w.frame(), kStops[9]);
  EXPECT_GE(lowest, 1640) << "question 10 is not asked again";
  // The flag is up but the tenth star is not yet counted: a touch made early is held until the
  // page has reached its stop.
  EXPECT_EQ(game->correcta(10), 1);
  EXPECT_EQ(game->totalEstrellas(), 9);
  w.step();
  EXPECT_EQ(w.frame(), kFinal);
  EXPECT_EQ(game->totalEstrellas(), 10);
  EXPECT_EQ(w.meter(), 11);
}

TEST_F(StarQuizFlow, TheLastRoundIsCheckedByItsRightPictureAtItsFrame35AndFinalStopsAllSounds) {
  for (int k = 1; k <= 9; ++k) winAtStop(k);
  ASSERT_TRUE(w.stepTo(kStops[9]));
  // Unlike the rounds before it, round 10 has no check waiting on its stop frame; its right
  // picture does the checking.
  EXPECT_FALSE(game->checkInstalled(10));
  EXPECT_EQ(game->labels().nextLabel, "final");
  ASSERT_TRUE(w.touch(kRight[9]));
  // Remembered just before the ending, so that only the stop made by the jump to final is counted.
  int sounds = w.mixer.stopAlls;
  // The picture is on 34 now. Round 1's flag would have been up five steps earlier, but this one
  // is still 0.
  w.step(32);
  EXPECT_EQ(w.frame(), kStops[9]);
  EXPECT_EQ(game->correcta(10), 0);
  w.step();
  EXPECT_EQ(w.frame(), kFinal) << "the count and the jump come at the picture's frame 35";
  EXPECT_EQ(w.meter(), 11);
  EXPECT_EQ(w.mixer.stopAlls, sounds + 1);
}

TEST_F(StarQuizFlow, PlayOnAStopFrameLeavesItsCheckInstalledAndBringsNoStar) {
  ASSERT_TRUE(w.stepTo(kStops[0]));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  // Play simply runs on to the following frame; a won round would have jumped to go2.
  EXPECT_EQ(w.frame(), kStops[0] + 1);
  EXPECT_TRUE(game->checkInstalled(1)) << "round 1's check stays";
  ASSERT_TRUE(w.stepTo(kStops[1]));
  EXPECT_EQ(game->totalEstrellas(), 0);
  EXPECT_EQ(w.meter(), 1);
  // Round 1's pictures are gone, so its stale check can never fire; round 2 plays as ever.
  EXPECT_TRUE(w.ofClass(kRight[0]).empty());
  ASSERT_TRUE(w.touch(kRight[1]));
  EXPECT_EQ(w.stepWhileOn(kStops[1]), labelAfter(2));
  EXPECT_EQ(game->totalEstrellas(), 1);
  EXPECT_EQ(w.meter(), 2);
  // Winning round 2 removes only that round's own check.
  EXPECT_TRUE(game->checkInstalled(1));
}

TEST_F(StarQuizFlow, PauseThenPlayOnAStopFrameKeepsRestingClipsAtRest) {
  ASSERT_TRUE(w.stepTo(kStops[0]));
  ASSERT_TRUE(w.touch(kWrong[0]));
  // The picture reaches 65 after 63 steps, so the replay is on 9 when the page is paused.
  w.step(70);  // the wrong picture rests on 65, its replay speaks
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(5);
  ASSERT_TRUE(w.click("play_btn"));
  w.step(3);
  EXPECT_EQ(w.one(kRight[0]), nullptr) << "play leaves the stop frame";
  ASSERT_TRUE(w.stepTo(kStops[1]));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.meter(), 1);
  // Starts at 2 because audioP1 did play, after the wrong picture in round 1; the other replays
  // must not be set going by play.
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(w.clip("audioP" + std::to_string(k))->currentFrame(), 1) << k;
  EXPECT_EQ(game->totalEstrellas(), 0);
}

TEST_F(StarQuizFlow, PauseOnAStopFrameKeepsThePicturesWhereTheyRest) {
  ASSERT_TRUE(w.stepTo(kStops[0]));
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(3);
  ASSERT_TRUE(w.click("play_btn"));
  // Read before any step, as the next one leaves the stop frame and takes the pictures with it.
  EXPECT_EQ(w.one(kRight[0])->currentFrame(), 1);
  EXPECT_FALSE(w.one(kRight[0])->isPlaying());
  EXPECT_EQ(w.one(kWrong[0])->currentFrame(), 1);
  EXPECT_FALSE(w.one(kWrong[0])->isPlaying());
  EXPECT_FALSE(w.clip("audioP1")->isPlaying());
}

TEST_F(StarQuizFlow, ThePageButtonOfThisPageStartsTheGameAfresh) {
  winAtStop(1);
  ASSERT_TRUE(w.click("btn_p4"));
  w.driver.settle();
  ASSERT_NE(w.game(), nullptr);
  // settle may already have run a first frame or two of the reloaded page.
  EXPECT_LE(w.frame(), 2);
  EXPECT_FALSE(w.game()->correcta(1).has_value());
  EXPECT_EQ(w.meter(), 1);
  // Nothing is cleared in this test, so the first call in the log shows that playing round 1 had
  // not called the host.
  EXPECT_EQ(w.host.calls.front(), "goMovie L3P4");
}

TEST_F(StarQuizFlow, BackDuringARightAnswerLeavesThroughTheExitFrame) {
  ASSERT_TRUE(w.stepTo(kStops[0]));
  ASSERT_TRUE(w.touch(kRight[0]));
  // Five steps in, the flag is still 22 steps away, so the round is left half answered.
  w.step(5);
  ASSERT_TRUE(w.click("btnUnload"));
  // The full list is compared right after the click: the exit, then the menu, and nothing from the
  // answer left under way.
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L3P4", "menu unidad1"}));
}

}  // namespace
