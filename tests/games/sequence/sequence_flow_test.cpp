// The sequence page L4P8 on the page test host: rounds won by the whole
// sequence, wrong presses and the show again, presses during a show or a
// feedback, play on a stop frame, pause and play at rest, a reload and the
// hand-over.
#include <gtest/gtest.h>

#include "tests/games/sequence/sequence_world.h"
#include "tests/games/star_round_checks.h"

namespace {

using namespace sequencetest;

// Each test gets its own World with L4P8 open, and steps it a frame at a time to check what a
// press does now and what it brings later. A press acts on loc, an answer clip and the round clip
// before the next step; the star or the repeated show follows only when the answer clip reaches
// its acting frame. Expected frames are therefore sums over kRounds, kRightActs and kWrongActs,
// and a changed timeline must be changed there too.
class SequenceFlow : public ::testing::Test {
 protected:
  World w;
  // Taken once in SetUp from the page open then; a test that reloads the page has to ask w.game()
  // again.
  sequence::SequenceGame* game = nullptr;
  void SetUp() override {
    // A failed open shows up as the loader's own error text rather than as a null game further
    // down.
    ASSERT_TRUE(w.openGame()) << w.lastError;
    game = w.game();
    ASSERT_NE(game, nullptr);
  }
  // Needs loc on the page. A missing label gives -1, which frameOf cannot return (it gives 0 for a
  // missing clip), so the comparison fails instead of matching by chance.
  int wordFrame(const std::string& button) const { return w.clip("loc")->frameOfLabel(button).value_or(-1); }
  // Wins rounds 1..k, each by its presses, and waits for the star.
  void winThrough(int k) {
    // Starts from any point before round 1's turn, as pressRound itself waits for each turn. The
    // kRightActs steps after the last press bring the star and the next round, so the helper ends
    // on the start frame of round k + 1.
    for (int r = 1; r <= k; ++r) {
      ASSERT_TRUE(w.pressRound(r)) << r;
      w.step(kRightActs);
      ASSERT_EQ(game->sumaEstrellas(), r);
    }
  }
};

TEST_F(SequenceFlow, SixRoundsPressedRightShowSixStarsReportPageEightAndHandOverToPageNine) {
  for (int k = 1; k <= 6; ++k) {
    ASSERT_TRUE(w.pressRound(k)) << k;
    w.step(kRightActs);
    EXPECT_EQ(game->sumaEstrellas(), k);
    // The meter shows no star on frame 1, so k stars stand on frame k + 1.
    EXPECT_EQ(w.frameOf("premio_estrella_mc"), k + 1);
    // kRounds counts from 0, so kRounds[k] is the round after round k; after round 6 there is none
    // and the index would run past the end.
    if (k < 6) {
      EXPECT_EQ(w.frame(), kRounds[k].start) << k;
    }
  }
  EXPECT_EQ(w.frame(), w.root()->frameOfLabel("gofinal").value_or(0));
  // Stops one frame short, at 816, so that the report itself still lies ahead when the shared
  // check takes over.
  ASSERT_TRUE(w.stepTo(kReport - 1));
  EXPECT_EQ(w.frameOf("turnoYou"), 2) << "the child's turn stays lit through the ending";
  playertest::expectReportAndHandOver(w, kReport, "8", "L4P8", "L4P9");
}

TEST_F(SequenceFlow, TheGameStartsAtItsStartFrameWithRosesTurnAndNoStar) {
  // On frame 529 the start frame has not run yet, so the fields hold no value at all, which is
  // different from a count of 0.
  ASSERT_TRUE(w.stepTo(kRounds[0].start - 1));
  EXPECT_FALSE(game->sumaEstrellas().has_value());
  EXPECT_FALSE(game->repeatMovie().has_value());
  w.step();
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(game->repeatMovie(), "rose01");
  EXPECT_EQ(game->labels().nextLabel, "p2");
  EXPECT_EQ(game->repeatMovies(), (std::vector<std::string>{"rose01", "rose02", "rose03", "rose04", "rose05", "rose06"}));
  // The round clip is already on frame 2 in the step that brings the page to its start frame;
  // later clip frames count from there.
  EXPECT_EQ(w.frameOf("rose01"), 2);
  EXPECT_EQ(w.frameOf("turnoRose"), 2);
  EXPECT_EQ(w.frameOf("turnoYou"), 1);
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 1);
  // The clip goes from 2 to its step frame 43 in 41 steps, while the page needs only 24 to get
  // from 530 to 554. The page is thus at rest on the stop frame well before the turn begins.
  ASSERT_TRUE(w.awaitStep(1));
  EXPECT_EQ(w.frameOf("turnoRose"), 1) << "the turn frame gives the child the turn";
  EXPECT_EQ(w.frameOf("turnoYou"), 2);
  EXPECT_EQ(w.frame(), kRounds[0].stop);
  w.step(200);
  EXPECT_EQ(w.frame(), kRounds[0].stop) << "the page waits for the child";
  EXPECT_EQ(w.frameOf("rose01"), kRounds[0].turn + 1);
}

TEST_F(SequenceFlow, ARightPressSoundsItsWordAndFortyEightFramesLaterTheNextRoundShows) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton6"));
  // No step lies between the press and these checks: the word and the answer clip start within the
  // click.
  EXPECT_EQ(w.frameOf("loc"), wordFrame("boton6"));
  EXPECT_EQ(w.frameOf("respuestaBien"), 2);
  EXPECT_EQ(w.frameOf("respuestaMal"), 1);
  // One step short of the star, then one more, so that both an early and a late star fail.
  w.step(kRightActs - 1);
  EXPECT_EQ(game->sumaEstrellas(), 0);
  w.step();
  EXPECT_EQ(game->sumaEstrellas(), 1);
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 2);
  EXPECT_EQ(w.frame(), kRounds[1].start);
  EXPECT_TRUE(game->won("rose01"));
  EXPECT_EQ(w.frameOf("rose02"), 2);
  EXPECT_EQ(w.frameOf("turnoRose"), 2);
  EXPECT_EQ(w.frameOf("turnoYou"), 1);
  EXPECT_EQ(game->repeatMovie(), "rose02");
  EXPECT_EQ(game->labels().nextLabel, "p3");
  // From 555 to 579 is 24 steps, so a limit of 40 is ample. After 30 more rose02 is on 56, still
  // short of its step frame 69, so the page holds without waiting for the turn.
  ASSERT_TRUE(w.stepTo(kRounds[1].stop, 40));
  w.step(30);
  EXPECT_EQ(w.frame(), kRounds[1].stop);
}

TEST_F(SequenceFlow, AWrongPressSoundsItsWordAndShowsTheRoundAgainFiftyEightFramesLater) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton3"));
  EXPECT_EQ(w.frameOf("loc"), wordFrame("boton3"));
  EXPECT_EQ(w.frameOf("respuestaMal"), 2);
  EXPECT_EQ(w.frameOf("respuestaBien"), 1);
  // respuestaMal is on 2 after the press and acts on 60, which is the 58 steps of kWrongActs; 57
  // steps leave it one frame short.
  w.step(kWrongActs - 1);
  EXPECT_EQ(w.frameOf("rose01"), kRounds[0].turn + 1) << "the round clip waits on its step";
  w.step();
  EXPECT_EQ(w.frameOf("respuestaMal"), 60);
  EXPECT_EQ(w.frameOf("rose01"), 2) << "the show again";
  EXPECT_EQ(w.frameOf("turnoYou"), 2) << "a repeated show leaves the indicators as the turn left them";
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 1);
  ASSERT_TRUE(w.awaitStep(1));
  // Waiting for the turn took 41 more steps, in which the feedback clip neither ran on nor went
  // back to frame 1.
  EXPECT_EQ(w.frameOf("respuestaMal"), 60) << "it rests on its acting frame";
  ASSERT_TRUE(w.press(1, "boton6"));
  w.step(kRightActs);
  EXPECT_EQ(game->sumaEstrellas(), 1);
}

TEST_F(SequenceFlow, AWrongThirdPressInRoundThreeShowsItAgainAndTheChildStartsOver) {
  winThrough(2);
  ASSERT_TRUE(w.awaitStep(3));
  // Round 3 turns at 96, so its steps stand on 97, 98 and 99. A right press that is not the last
  // moves the clip on within the click.
  ASSERT_TRUE(w.press(3, "boton6"));
  EXPECT_EQ(w.frameOf("rose03"), kRounds[2].turn + 2);
  ASSERT_TRUE(w.press(3, "boton2"));
  EXPECT_EQ(w.frameOf("rose03"), kRounds[2].turn + 3);
  // boton5 belongs to the sequence, but only from step 4 on; at step 3 boton3 is expected, so it
  // counts as wrong.
  ASSERT_TRUE(w.press(3, "boton5"));
  EXPECT_EQ(w.frameOf("rose03"), kRounds[2].turn + 3) << "a wrong press leaves the clip on its step";
  w.step(kWrongActs);
  EXPECT_EQ(w.frameOf("rose03"), 2);
  ASSERT_TRUE(w.awaitStep(3));
  // On step 3 boton6 would be a wrong button; Next shows that the steps made before the mistake
  // are forgotten.
  ASSERT_EQ(game->slot("rose03", "boton6")->action, sequence::Action::Next) << "step 1 again";
}

TEST_F(SequenceFlow, TwoWrongPressesThirtyFramesApartShowTheRoundFiftyEightFramesAfterTheSecond) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton1"));
  w.step(30);
  ASSERT_TRUE(w.press(1, "boton2"));
  EXPECT_EQ(w.frameOf("loc"), wordFrame("boton2"));
  // This is 87 steps after the first press. Had that press still shown the round at its own 58,
  // rose01 would now be on 31 and not on 43, so the second press restarts the count.
  w.step(kWrongActs - 1);
  EXPECT_EQ(w.frameOf("rose01"), kRounds[0].turn + 1);
  w.step();
  EXPECT_EQ(w.frameOf("rose01"), 2);
}

TEST_F(SequenceFlow, PressesDuringAShowNeitherSoundNorMoveTheRoundClip) {
  ASSERT_TRUE(w.stepTo(kRounds[0].start + 10));
  // A true result only says that the click was delivered; the checks below show that it did
  // nothing.
  ASSERT_TRUE(w.press(1, "boton6"));
  ASSERT_TRUE(w.press(1, "boton3"));
  EXPECT_EQ(w.frameOf("loc"), 1);
  EXPECT_EQ(w.frameOf("respuestaBien"), 1);
  EXPECT_EQ(w.frameOf("respuestaMal"), 1);
  // Ten steps after the start frame, 2 + 10: the show runs on as if nothing had been pressed.
  EXPECT_EQ(w.frameOf("rose01"), 12);
  // And during a repeated show.
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton4"));
  // The round shows again at 58 steps, on frame 2, and 5 more bring it to 7.
  w.step(kWrongActs + 5);
  ASSERT_EQ(w.frameOf("rose01"), 7) << "the show again";
  // loc has left frame 1 since the press of boton4, so its present frame is kept for comparison.
  const int word = w.frameOf("loc");
  ASSERT_TRUE(w.press(1, "boton6"));
  EXPECT_EQ(w.frameOf("respuestaBien"), 1);
  EXPECT_EQ(w.frameOf("loc"), word);
  // The step frame had given boton6 an action; the repeated show takes it away again.
  EXPECT_FALSE(game->slot("rose01", "boton6").has_value());
}

TEST_F(SequenceFlow, ARightPressDuringTheWrongFeedbackStillWinsAndTheSameRoundIsShownUntilThePageMoves) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton3"));
  w.step(20);
  ASSERT_TRUE(w.press(1, "boton6"));
  EXPECT_EQ(w.frameOf("respuestaBien"), 2);
  // Counted from the wrong press, the wrong answer acts at 58 and the right one at 20 + 48 = 68.
  // These 38 steps reach the first, the 10 below the second.
  w.step(kWrongActs - 20);
  EXPECT_EQ(w.frameOf("rose01"), 2) << "the wrong answer shows the round named then: still round 1";
  EXPECT_EQ(game->sumaEstrellas(), 0);
  w.step(20 + kRightActs - kWrongActs);
  EXPECT_EQ(game->sumaEstrellas(), 1);
  EXPECT_EQ(w.frame(), kRounds[1].start);
}

TEST_F(SequenceFlow, AWrongPressDuringTheRightFeedbackStillCountsTheStarAndShowsTheNextRoundAgain) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton6"));
  w.step(10);
  ASSERT_TRUE(w.press(1, "boton3"));
  EXPECT_EQ(w.frameOf("loc"), wordFrame("boton3"));
  EXPECT_EQ(w.frameOf("respuestaMal"), 2);
  // The right answer acts 48 steps after its press and the wrong one at 10 + 58 = 68, so the page
  // has moved on by the time the wrong answer looks up which round to repeat.
  w.step(kRightActs - 10);
  EXPECT_EQ(game->sumaEstrellas(), 1);
  EXPECT_EQ(w.frame(), kRounds[1].start);
  // Twenty steps are left to the wrong answer. After 19 of them rose02 is on 21; the next would
  // make it 22 but puts it back on 2.
  w.step(kWrongActs - (kRightActs - 10) - 1);
  EXPECT_EQ(w.frameOf("rose02"), 2 + kWrongActs - (kRightActs - 10) - 1);
  w.step();
  EXPECT_EQ(w.frameOf("rose02"), 2) << "58 frames after the wrong press round 2's show starts again";
  EXPECT_EQ(game->sumaEstrellas(), 1);
}

TEST_F(SequenceFlow, ARightLastPressAgainDuringTheRightFeedbackCountsOneStar) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton6"));
  w.step(30);
  // The clip stays on its last step after the round is won, so the button still carries the right
  // answer, and pressing it starts the feedback over.
  ASSERT_TRUE(w.press(1, "boton6"));
  EXPECT_EQ(w.frameOf("respuestaBien"), 2);
  // 77 steps after the first press, whose own star would have come at 48.
  w.step(kRightActs - 1);
  EXPECT_EQ(game->sumaEstrellas(), 0);
  w.step();
  EXPECT_EQ(game->sumaEstrellas(), 1);
  // Longer than a whole right answer, so a second star still on its way would have shown by now.
  w.step(80);
  EXPECT_EQ(game->sumaEstrellas(), 1);
}

TEST_F(SequenceFlow, PlayOnARoundStopFrameGoesIntoTheNextRoundWithoutAStar) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kRounds[1].start);
  EXPECT_EQ(w.frameOf("rose02"), 2);
  EXPECT_EQ(w.frameOf("turnoRose"), 2);
  EXPECT_EQ(game->repeatMovie(), "rose02");
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.clip("rose01"), nullptr) << "a round's clip stands only in its round";
  // More than the 48 steps a right answer takes, so no star is merely late.
  w.step(120);
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 1);
}

TEST_F(SequenceFlow, PauseAndPlayLeaveRestingClipsAtRestAndBringNoStar) {
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.press(1, "boton2"));
  w.step(kWrongActs + 2);
  ASSERT_EQ(w.frameOf("respuestaMal"), 60);
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kRounds[1].start) << "play leaves the stop frame";
  EXPECT_EQ(w.frameOf("respuestaBien"), 1);
  EXPECT_EQ(w.frameOf("respuestaMal"), 60);
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 1);
  // boton2's segment ends on the frame before boton3's label. With the label missing the value is
  // -1, which no frame equals.
  EXPECT_EQ(w.frameOf("loc"), w.clip("loc")->frameOfLabel("boton3").value_or(0) - 1) << "the word came to rest";
  w.step(100);
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.frameOf("respuestaBien"), 1);
  // Pause and play on a step frame keep the waiting round clip on its step:
  // it stands there through the pause and is not set playing by play, which
  // takes the page into the next round without a star.
  ASSERT_TRUE(w.awaitStep(2));
  // Frame 69, the first step of round 2.
  const int step = kRounds[1].turn + 1;
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(30);
  EXPECT_EQ(w.frameOf("rose02"), step);
  ASSERT_TRUE(w.click("play_btn"));
  // Checked before any step, since the next one takes the page into round 3 and rose02 away with
  // it.
  EXPECT_EQ(w.frameOf("rose02"), step);
  EXPECT_FALSE(w.clip("rose02")->isPlaying()) << "play leaves the waiting round clip at rest";
  w.step();
  EXPECT_EQ(w.frame(), kRounds[2].start);
  EXPECT_EQ(w.frameOf("rose03"), 2);
  w.step(100);
  EXPECT_EQ(game->sumaEstrellas(), 0);
}

TEST_F(SequenceFlow, ThePageButtonOfThisPageStartsTheGameAfreshAndBackLeavesThroughItsExitFrame) {
  winThrough(1);
  ASSERT_TRUE(w.click("btn_p8"));
  w.driver.settle();
  // The reload replaces the game, so the state is read through w.game() and not through the
  // fixture's pointer.
  ASSERT_NE(w.game(), nullptr);
  EXPECT_FALSE(w.game()->sumaEstrellas().has_value());
  EXPECT_FALSE(w.game()->repeatMovie().has_value());
  EXPECT_FALSE(w.game()->won("rose01"));
  ASSERT_TRUE(w.stepTo(kRounds[0].start));
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 1);
  ASSERT_TRUE(w.awaitStep(1));
  // Drops whatever the reload has told the host, so that calls[0] is the first call made after
  // btnUnload.
  w.host.calls.clear();
  ASSERT_TRUE(w.click("btnUnload"));
  w.step(2);
  ASSERT_FALSE(w.host.calls.empty());
  EXPECT_EQ(w.host.calls[0], "exitMovie L4P8");
}

}  // namespace
