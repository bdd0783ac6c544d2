// The runner game on L4P10's course: crashes, coins and the score clip, the
// jump in each state of the game, the gates and their questions, pause and play.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/value.h"

#include "tests/games/runner/runner_world.h"

namespace {

using namespace runnertest;

constexpr int kStart = 493;
// Entry k - 1 of this list and of the next belong to question k: the page frame where it waits and
// the class of its right answer. Both need the same length and order.
const std::vector<int> kWaits{507, 520, 533, 547, 561};
const std::vector<std::string> kRight{"S_137", "S_154", "S_157", "S_160", "S_164"};

class RunnerGame : public ::testing::Test {
 protected:
  World w;
  // Every test of this fixture begins on the game start step, with the course already on its frame
  // 2.
  void SetUp() override {
    ASSERT_TRUE(w.open("U1/L4P10")) << w.lastError;
    ASSERT_TRUE(w.stepTo(kStart));
  }
  // Counts each time the page's clip enters the frame (a sound clip's sound starts there).
  std::shared_ptr<int> countEntries(const std::string& clip, int frame) {
    // The counter is shared because the frame script outlives this function. Only entries after
    // the call are counted, so it has to be made before the event under test.
    auto n = std::make_shared<int>(0);
    w.clip(clip)->addFrameScript(frame, [n] { ++*n; });
    return n;
  }
  // Steps until the course has shown the frame (or passed it).
  void courseBefore(int frame) {
    // The course is left one frame short, so the caller's next step runs the tests of the frame
    // itself: courseBefore(55) ends on 54. The ASSERT also catches a course that a crash threw
    // beyond the goal.
    for (int i = 0; i < 3000 && w.courseFrame() < frame - 1; ++i) w.step();
    ASSERT_EQ(w.courseFrame(), frame - 1);
  }
  // Answers question K right on its wait step and steps on to the run.
  void answer(int k) {
    ASSERT_TRUE(w.stepTo(kWaits[k - 1])) << k;
    ASSERT_TRUE(w.touch(kRight[k - 1])) << k;
    // Leaving the wait frame is proof enough that the answer counted. Questions must be answered
    // in order, since the course is held at each one's gate.
    ASSERT_NE(w.stepWhileOn(kWaits[k - 1]), kWaits[k - 1]) << k;
  }
};

TEST_F(RunnerGame, TheGameStartStepSetsTheFieldsAndStartsTheCourseFromItsSecondFrame) {
  EXPECT_EQ(w.field("bloquearTeclado"), 0);
  EXPECT_EQ(w.field("contador"), 0);
  EXPECT_EQ(w.field("vidas"), 1);
  EXPECT_EQ(w.field("miFrame"), 0) << "no check yet";
  EXPECT_EQ(w.score(), "0");
  EXPECT_EQ(w.courseFrame(), 2);
  EXPECT_TRUE(w.course()->isPlaying());
  EXPECT_EQ(w.look(), "corre");
  EXPECT_FALSE(w.root()->isPlaying());
  // The watcher's field is still 0 on the start step and follows the course from the next step,
  // when both read 3.
  w.step();
  EXPECT_EQ(w.field("miFrame"), 3);
  EXPECT_EQ(w.frame(), kStart) << "the page stands while the run goes on";
}

TEST_F(RunnerGame, ACrashAt55ThrowsTheCourseTo70WithOneCrashSoundAndTheMeterOn11) {
  auto sounds = countEntries("audio_colision_mc", 2);
  courseBefore(55);
  // This one step goes from 54 to 55, where the crash throws the course on to 70 at once. Frame 55
  // is therefore visible in miFrame but not as the course's frame.
  w.step();
  EXPECT_EQ(w.courseFrame(), 70) << "the coin at 68 is never tested";
  EXPECT_EQ(w.field("miFrame"), 55) << "the watcher saw the test frame";
  EXPECT_EQ(w.field("vidas"), 11);
  EXPECT_EQ(w.frameOf("vidas_mc"), 11);
  EXPECT_EQ(*sounds, 1);
  EXPECT_EQ(w.look(), "colision");
  EXPECT_TRUE(w.course()->isPlaying());
  EXPECT_EQ(w.frameOf("audio_bonus_mc"), 1);
  w.step();
  EXPECT_EQ(w.courseFrame(), 71);
  EXPECT_EQ(w.field("miFrame"), 71);
}

TEST_F(RunnerGame, ARunWithoutJumpsCrashesIntoAllEighteenObstaclesAndEndsOnFrame181) {
  auto sounds = countEntries("audio_colision_mc", 2);
  // There are five questions to answer, though the course has six gates; the last one lets it run
  // to its end.
  for (int k = 1; k <= 5; ++k) answer(k);
  ASSERT_TRUE(w.courseTo(1817));
  // The field starts at 1 and each crash adds 10, so 18 crashes give 1 + 18 * 10 = 181, which is
  // also the meter's frame.
  EXPECT_EQ(w.field("vidas"), 181);
  EXPECT_EQ(w.frameOf("vidas_mc"), 181);
  EXPECT_EQ(*sounds, 18);
}

TEST_F(RunnerGame, TheSecondCoinAfterACrashRestartsTheScoreClipAndTheFirstCoinsPointsAreLost) {
  answer(1);
  courseBefore(463);
  const double before = w.field("contador");
  rt::Clip* coin = nullptr;
  w.step();
  coin = w.clip("fondo_mc.moneda3");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->alpha, 0) << "the collected coin disappears";
  EXPECT_EQ(w.frameOf("puntaje_mc"), 2);
  // The crash is what brings the two coins close enough. From 463 to 504 would be 41 steps, but
  // the throw from 476 to 491 leaves 26. The score clip has then only come from frame 2 to 28,
  // short of frame 35 where it adds its points.
  courseBefore(476);
  w.step();
  ASSERT_EQ(w.courseFrame(), 491) << "the crash at 476";
  courseBefore(504);
  w.step();
  EXPECT_EQ(w.frameOf("puntaje_mc"), 2) << "the coin at 504 starts the score clip over";
  w.step(40);
  // Only one coin's 10 points arrive, although two were collected since the value was read.
  EXPECT_EQ(w.field("contador"), before + 10);
  EXPECT_EQ(w.score(), rt::formatNumber(before + 10));
}

TEST_F(RunnerGame, TheScoreClipAddsItsPointsAtItsFrame35AndParksTheCrashSound) {
  courseBefore(108);
  const double before = w.field("contador");
  w.step();
  ASSERT_EQ(w.frameOf("puntaje_mc"), 2);
  // From frame 2, 32 steps end on 34, the last frame before the points are added.
  w.step(32);
  EXPECT_EQ(w.field("contador"), before);
  // The crash sound is moved off its resting frame by hand, so that finding it on 1 after the next
  // step shows that the score clip put it back.
  w.clip("audio_colision_mc")->gotoAndPlay(3);
  w.step();
  EXPECT_EQ(w.frameOf("puntaje_mc"), 35);
  EXPECT_EQ(w.field("contador"), before + 10);
  EXPECT_EQ(w.score(), rt::formatNumber(before + 10));
  EXPECT_EQ(w.frameOf("audio_colision_mc"), 1);
  w.step(3);
  EXPECT_EQ(w.frameOf("puntaje_mc"), 35) << "it rests";
}

TEST_F(RunnerGame, At1145TheCoinIsTestedBeforeTheObject) {
  for (int k = 1; k <= 3; ++k) answer(k);
  courseBefore(1145);
  // The counter is added one frame ahead of the coin, so the coins collected earlier on the course
  // are not in it.
  auto coinSounds = countEntries("audio_bonus_mc", 2);
  const double vidas = w.field("vidas");
  w.step();
  EXPECT_EQ(*coinSounds, 1) << "the coin was collected";
  EXPECT_EQ(w.courseFrame(), 1160) << "then the object threw the course on";
  EXPECT_EQ(w.field("vidas"), vidas + 10);
}

TEST_F(RunnerGame, AJumpPressedShortlyBeforeAnObstacleClearsIt) {
  // courseBefore(47) leaves the course on 46, so the press comes nine frames ahead of the test on
  // 55.
  courseBefore(55 - 8);
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.look(), "salta");
  courseBefore(56);
  w.step();
  // A crash on 55 would have put the course on 70; 56 shows that it simply played on.
  EXPECT_EQ(w.courseFrame(), 56) << "no crash";
  EXPECT_EQ(w.field("vidas"), 1);
  w.step(30);
  EXPECT_EQ(w.look(), "corre") << "the jump ends back in the run";
}

// The ground's jump mark tells a child when to jump: a press while an
// obstacle's middle stands over the mark clears it, however early or late on it.
TEST(RunnerJump, APressWhileTheObstacleStandsOnTheGroundsJumpMarkClearsIt) {
  int onMark = 0;
  for (int pressAt = 25; pressAt < 55; ++pressAt) {  // the cone tested at 55 comes in at 25
    SCOPED_TRACE(pressAt);
    // Each press frame gets a fresh world, because a jump changes the run for the presses after
    // it.
    World w;
    ASSERT_TRUE(w.open("U1/L4P10")) << w.lastError;
    ASSERT_TRUE(w.stepTo(kStart));
    for (int i = 0; i < 3000 && w.courseFrame() < pressAt; ++i) w.step();
    ASSERT_EQ(w.courseFrame(), pressAt);
    rt::DisplayObject* mark = w.course()->find("marcaSalto_mc");
    rt::DisplayObject* cone = w.course()->find("objeto_mc");
    ASSERT_TRUE(mark && cone);
    rt::Rect on = mark->getBounds(nullptr);
    double middle = cone->localToGlobal({0, 0}).x;
    // Frames where the cone's origin is off the mark make no claim and are skipped.
    if (middle < on.x || middle > on.right()) continue;
    ++onMark;
    ASSERT_TRUE(w.jump());
    for (int i = 0; i < 100 && w.courseFrame() < 55; ++i) w.step();
    w.step();
    EXPECT_EQ(w.courseFrame(), 56) << "no crash";
    EXPECT_EQ(w.field("vidas"), 1);
  }
  // Without this count the test would pass even if the mark never lay under the cone, since every
  // one of the 30 press frames would then be skipped.
  EXPECT_GE(onMark, 8) << "the mark spans most of the frames a jump clears from";
}

TEST_F(RunnerGame, APressWhileRunningJumpsWithoutRunningTheTestsOfTheFrameAgain) {
  auto coinSounds = countEntries("audio_bonus_mc", 2);
  courseBefore(108);
  w.step();
  ASSERT_EQ(*coinSounds, 1);
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.courseFrame(), 108);
  EXPECT_TRUE(w.course()->isPlaying());
  // If the jump entered frame 108 again, its coin test would run a second time and the count would
  // be 2.
  EXPECT_EQ(*coinSounds, 1);
  EXPECT_EQ(w.look(), "salta");
}

TEST(RunnerJump, BeforeTheGameStartAPressDoesNothingAndInItsFrameTheCourseRunsOnFromFrameTwo) {
  // The fixture is not used here, as it would already have stepped to the game start, and the
  // first press has to come before it.
  World w;
  ASSERT_TRUE(w.open("U1/L4P10")) << w.lastError;
  ASSERT_TRUE(w.stepTo(400));
  ASSERT_TRUE(w.jump());
  EXPECT_FALSE(w.movie()->fields().has("bloquearTeclado"));
  EXPECT_EQ(w.clip("clarice")->currentLabel(), "corre") << "the demo runner is not the game's";
  w.step();
  EXPECT_EQ(w.frame(), 401);
  ASSERT_TRUE(w.stepTo(kStart));
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.courseFrame(), 2);
  EXPECT_TRUE(w.course()->isPlaying());
  EXPECT_EQ(w.look(), "salta");
  w.step();
  EXPECT_EQ(w.courseFrame(), 3);
}

TEST_F(RunnerGame, WhileHeldAPressFreezesTheCourseAndTheRunnerStands) {
  w.liftRunner();
  ASSERT_TRUE(w.courseTo(300));
  EXPECT_EQ(w.frame(), 501);
  EXPECT_EQ(w.field("bloquearTeclado"), 1);
  w.step(2);
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.courseFrame(), 302);
  EXPECT_FALSE(w.course()->isPlaying());
  EXPECT_EQ(w.look(), "normal");
  ASSERT_TRUE(w.stepTo(kWaits[0]));
  // Left alone, the course would run on to 306 while the page goes to its wait step; the press
  // keeps it on 302.
  EXPECT_EQ(w.courseFrame(), 302);
}

TEST_F(RunnerGame, GateOneHoldsThePageOn507WithTheCourseOn306) {
  w.liftRunner();
  const int stops = w.mixer.stopAlls;
  ASSERT_TRUE(w.stepTo(kWaits[0]));
  // The gate on 300 sends the page to 501. Both then play six frames, the page to 507 and the
  // course to 306.
  EXPECT_EQ(w.courseFrame(), 306);
  EXPECT_FALSE(w.course()->isPlaying());
  EXPECT_EQ(w.frameOf("p1"), 8) << "the question is spoken from frame 2";
  EXPECT_EQ(w.mixer.stopAlls, stops + 1);
  w.step(20);
  EXPECT_EQ(w.frame(), kWaits[0]);
  EXPECT_EQ(w.courseFrame(), 306);
}

TEST_F(RunnerGame, AJumpInTheGateFrameHoldsTheCourseOnTheGateAndTheQuestionStillComesOnce) {
  w.liftRunner();
  ASSERT_TRUE(w.courseTo(300));
  // The count is read after the gate has been reached, so the stop that belongs to the question's
  // setup is already in it, and any further one would mean a second setup.
  const int stops = w.mixer.stopAlls;
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.courseFrame(), 300);
  w.step(6);
  EXPECT_EQ(w.frame(), kWaits[0]) << "the page reached its wait step";
  EXPECT_EQ(w.mixer.stopAlls, stops) << "no second setup step";
  EXPECT_EQ(w.courseFrame(), 300);
  w.step(10);
  EXPECT_EQ(w.frame(), kWaits[0]);
  ASSERT_TRUE(w.touch("S_137"));
  ASSERT_TRUE(w.stepTo(513));
  w.step();
  EXPECT_EQ(w.courseFrame(), 301) << "the run goes on from the gate";
  EXPECT_EQ(w.frame(), 513);
  w.step(5);
  EXPECT_EQ(w.frame(), 513);
}

TEST_F(RunnerGame, WrongAnswersWithoutLimitThenTheRightOneCoversTheAnswersAndMovesOn38FramesLater) {
  w.liftRunner();
  ASSERT_TRUE(w.stepTo(kWaits[0]));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(w.touch("S_139"));
    EXPECT_EQ(w.frameOf("mal_mc"), 2) << i;
    w.step(35);
    EXPECT_EQ(w.frame(), kWaits[0]);
  }
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
  ASSERT_TRUE(w.touch("S_137"));
  EXPECT_EQ(w.frameOf("estrellas_mc"), 2);
  EXPECT_EQ(w.frameOf("bloqueaBotones_mc"), 2);
  w.step(2);
  // Later clicks land on the blocker.
  ASSERT_FALSE(w.touch("S_139"));
  ASSERT_TRUE(w.clickOver("S_139"));
  EXPECT_EQ(w.frameOf("mal_mc"), 30) << "mal_mc rests where the last wrong answer left it";
  ASSERT_TRUE(w.clickOver("S_137"));
  // The star clip was on 2 at the touch. The two steps above and these 35 bring it to 39, and the
  // next one to 40, where the page moves: 38 steps in all.
  w.step(35);
  EXPECT_EQ(w.frame(), kWaits[0]);
  w.step();
  EXPECT_EQ(w.frame(), 508) << "at the clip's frame 40";
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("bien1"));
  w.step(5);
  EXPECT_EQ(w.frame(), 513);
  EXPECT_TRUE(w.course()->isPlaying());
  EXPECT_EQ(w.field("bloquearTeclado"), 0);
  EXPECT_EQ(w.look(), "corre");
  EXPECT_EQ(w.frameOf("estrellas_mc"), 2);
}

TEST_F(RunnerGame, PlayMovesThePageFromTheGameStartIntoQuestionOneAndFromAWaitIntoItsRightAnswerSegment) {
  w.liftRunner();
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  // The page plays the 14 frames from 493 to 507 by itself, so the limit of 20 steps is enough and
  // also shows that it did not wait for the course.
  ASSERT_TRUE(w.stepTo(kWaits[0], 20)) << "question 1 came without its gate";
  EXPECT_EQ(w.frameOf("mal_mc"), 1);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(513, 20));
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1) << "no star without the answer";
  EXPECT_TRUE(w.course()->isPlaying());
}

TEST_F(RunnerGame, AfterTheSixthGateTheCoursePlaysOutTo1817AndAPressStopsItAtOnce) {
  w.liftRunner();
  for (int k = 1; k <= 5; ++k) answer(k);
  ASSERT_TRUE(w.courseTo(1800));
  // No question follows this gate: the page plays on and the runner keeps running, where the
  // earlier gates lead to a wait step.
  EXPECT_EQ(w.frame(), 569);
  EXPECT_EQ(w.look(), "corre");
  w.step(5);
  EXPECT_TRUE(w.root()->isPlaying()) << "the page plays its closing stretch";
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.courseFrame(), 1805);
  EXPECT_EQ(w.look(), "normal");
  // Twenty more steps would pass the course's last frame, 1817, if the press had only delayed it.
  w.step(20);
  EXPECT_EQ(w.courseFrame(), 1805);
}

}  // namespace
