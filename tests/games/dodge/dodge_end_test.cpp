// How a run ends on the real L8P10 page: by time, by the fifth life, by the
// in-game back button (once), and by the page frame's back button; one end
// panel a run, and a page that plays on only from its start screen.
#include <algorithm>

#include "tests/games/dodge/dodge_run_fixture.h"

namespace {

using namespace dodgetest;

using DodgeEnd = RunFixture;

// Lets the countdown run out by itself. The loop also stops if the page leaves the start screen
// early, and the assertion after it then fails because time is left.
TEST_F(DodgeEnd, TimeOutShowsNoughtBlinksSaysGameOverAndPlaysThePageToTheEnd) {
  bool blinked = false;
  while (game->secondsLeft() > 0 && w.frame() == kStartScreen) {
    w.step();
    if (game->secondsLeft() <= 5 && !w.object("txt_time")->colorTransform.identity()) blinked = true;
  }
  ASSERT_EQ(game->secondsLeft(), 0);
  EXPECT_TRUE(blinked);
  EXPECT_EQ(w.text("txt_time"), "0");
  EXPECT_TRUE(game->gamePaused());
  EXPECT_FALSE(game->heroEnabled());
  EXPECT_EQ(w.text("info_mc.txt"), "Game over");
  // The page is still on the start screen in the frame that reaches nought; the move to the end
  // comes with the next step.
  ASSERT_EQ(w.frame(), kStartScreen);
  w.step();
  EXPECT_EQ(w.frame(), kTheEnd);
  EXPECT_EQ(w.text("info_mc.txt"), "The End");
  EXPECT_EQ(w.frameOf("mess_mc"), 1) << "a run ended by time enters no end panel";
  EXPECT_EQ(w.root()->hasEventListener(rt::EventType::EnterFrame, "FRAME"), false);
}

TEST_F(DodgeEnd, TheFifthLifeSaysGameOverAtOnceFreezesTheClockAndMovesThePageThreeSecondsLater) {
  w.step(30);
  crashes(4);
  ASSERT_EQ(lives(), 5);
  // The fifth crash is made by hand instead of through crashes(), so that the test can stop on the
  // very frame the life is counted.
  hold({{"colisionesBad", "bad1"}});
  w.step();
  release();
  // After the frame of the hit, nine steps still show 5 and the tenth shows 6.
  w.step(9);
  ASSERT_EQ(lives(), 5);
  w.step();
  ASSERT_EQ(lives(), 6);
  EXPECT_EQ(w.text("info_mc.txt"), "Game over");
  EXPECT_FALSE(game->heroEnabled());
  EXPECT_TRUE(game->endPending());
  const int t = game->secondsLeft();
  const std::string shown = w.text("txt_time");
  // Three seconds are 72 frames at 24 a second. After 71 steps the page has not moved, and two
  // more carry it over.
  w.step(71);
  EXPECT_EQ(game->secondsLeft(), t) << "the countdown froze";
  EXPECT_EQ(w.text("txt_time"), shown);
  EXPECT_EQ(w.frame(), kStartScreen);
  w.step(2);
  EXPECT_EQ(w.frame(), kTheEnd);
  EXPECT_EQ(w.frameOf("mess_mc"), 2) << "the hidden end panel";
  EXPECT_FALSE(w.object("mess_mc")->visible);
  EXPECT_EQ(w.text("info_mc.txt"), "The End");
}

TEST_F(DodgeEnd, TheInGameBackButtonEndsTheRunOnceAndFadesOut) {
  w.step(24);
  ASSERT_TRUE(w.click("btn_back"));
  EXPECT_FALSE(game->heroEnabled());
  EXPECT_TRUE(game->endPending());
  EXPECT_NE(w.text("info_mc.txt"), "Game over") << "no pop-up before the end panel";
  w.step(2);
  // A second click during the fade must not start the wait again; the frame count below would show
  // it.
  ASSERT_TRUE(w.click("btn_back")) << "still fading";
  w.step(4);
  EXPECT_FALSE(w.object("btn_back")->visible) << "gone after its fade";
  int moved = 0;
  for (int i = 0; i < 80 && w.frame() == kStartScreen; ++i, ++moved) w.step();
  // Six steps are already spent since the first click, so 72 - 6 + 1 = 67 remain. A wait started
  // again by the second click, four steps ago, would give 69.
  EXPECT_EQ(moved, 72 - 6 + 1);
  EXPECT_EQ(w.frame(), kTheEnd);
  w.step(100);
  EXPECT_EQ(w.text("info_mc.txt"), "The End") << "no second end pops up again";
}

TEST_F(DodgeEnd, AFifthLifeWhileEndingSchedulesNoSecondEnd) {
  w.step(24);
  ASSERT_TRUE(w.click("btn_back"));
  // The back button's end is already pending when the fifth life falls. The life still shows its
  // "Game over", but the page moves on the first end's schedule.
  crashes(5);
  ASSERT_EQ(lives(), 6);
  EXPECT_EQ(w.text("info_mc.txt"), "Game over");
  for (int i = 0; i < 20 && w.frame() == kStartScreen; ++i) w.step();
  ASSERT_EQ(w.frame(), kTheEnd);
  // Longer than the 72-frame wait, so a second end scheduled by the fifth life would have fired by
  // now and changed the text.
  w.step(100);
  EXPECT_EQ(w.text("info_mc.txt"), "The End");
  EXPECT_EQ(w.frameOf("mess_mc"), 2);
}

TEST_F(DodgeEnd, AnEndThatFindsThePageMovedOnLeavesItWhereItStands) {
  // Play plays the page on from its start screen while the run goes on.
  w.page()->pausa();
  // Pause and then play releases the page from its wait on the start screen without ending the
  // run, so the back button can still be used later at the report frame.
  w.page()->tocar();
  w.step();
  ASSERT_EQ(w.frame(), kTheEnd);
  ASSERT_TRUE(w.stepTo(kReport));
  ASSERT_TRUE(w.click("btn_back"));
  // Eighty steps outlast the three-second wait, so the delayed end has come due and found the page
  // somewhere else.
  w.step(80);
  EXPECT_EQ(w.frame(), kReport) << "still waiting for the platform's answer";
  EXPECT_EQ(w.http.requests().size(), 1u);
}

TEST_F(DodgeEnd, TheCountdownGoesOnThroughAPauseAndTheLivesClipStaysAtRest) {
  crashes(2);
  ASSERT_EQ(lives(), 3);
  const int t = game->secondsLeft();
  w.page()->pausa();
  // Only the clock moves here, no frames are stepped, and the countdown still drops by three. It
  // follows time, not the page's playing.
  w.driver.clock().advance(3000);
  w.driver.settle();
  EXPECT_EQ(game->secondsLeft(), t - 3);
  w.page()->tocar();
  w.step(30);
  EXPECT_EQ(lives(), 3) << "play does not wake the lives clip";
}

TEST(DodgeStartScreen, ThePageFramesBackLeavesOnceWithOrWithoutTheRunsListener) {
  // Frame 300 comes before the start screen and so before any run; the second value is the start
  // screen itself.
  for (int at : {300, kStartScreen}) {
    DataDir dir;
    World w(dir.path());
    ASSERT_TRUE(w.openGame());
    ASSERT_TRUE(w.stepTo(at));
    ASSERT_TRUE(w.click("btnUnload"));
    w.step(10);
    EXPECT_EQ(std::count(w.host.calls.begin(), w.host.calls.end(), "exitMovie L8P10"), 1) << at;
    EXPECT_EQ(w.host.calls.size(), 2u) << at;
  }
}

TEST(DodgeStartScreen, NeitherEnterNorTheStartButtonStartsARunBeforeThePanel) {
  DataDir dir;
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kPrepare - 1));
  // One frame before the panel is prepared, Enter must have no effect.
  w.enter();
  EXPECT_FALSE(w.game()->running());
  ASSERT_TRUE(w.stepTo(kStartScreen));
  w.enter();
  EXPECT_TRUE(w.game()->running()) << "Enter on the start panel starts the run";
  EXPECT_FALSE(w.object("mess_mc")->visible);
  // A second Enter must neither stop the run nor bring the panel back.
  w.enter();
  EXPECT_TRUE(w.game()->running());
}

// Leaving the page in each state of the run: nothing the run started
// reaches it afterwards, and Enter on the next movie does nothing.
struct Leave {
  // One of "waiting", "running", "ending" or "over"; the test body compares these strings to
  // decide how far to play before leaving.
  const char* state;
  const char* way;  // "btnUnload" or a page button
};

class DodgeLeaving : public ::testing::TestWithParam<Leave> {};

TEST_P(DodgeLeaving, NothingOfTheRunActsAfterThePageIsGone) {
  const Leave& l = GetParam();
  DataDir dir;
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kStartScreen));
  const std::string state = l.state;
  // The states build on each other: each one but "waiting" starts a run, "ending" and "over" also
  // press the back button, and "over" then waits 80 frames so that the delayed end has happened.
  if (state != "waiting") {
    ASSERT_TRUE(w.click("mess_mc.btn_start"));
    w.step(30);
  }
  if (state == "ending" || state == "over") {
    ASSERT_TRUE(w.click("btn_back"));
  }
  if (state == "over") {
    w.step(80);
    ASSERT_TRUE(w.game()->gamePaused());
  }
  ASSERT_TRUE(w.click(l.way));
  // Counted after leaving, so the calls that belong to the exit itself are allowed and only later
  // ones fail the test.
  const std::size_t calls = w.host.calls.size();
  ASSERT_GE(calls, 1u);
  w.driver.settle();
  // Frames, clock time and a key press each get their turn, because a leftover could hang on any
  // of them. A hundred frames outlast the pending end's 72.
  w.step(100);
  w.driver.clock().advance(5000);
  w.driver.settle();
  w.enter();
  w.step(10);
  w.driver.settle();
  EXPECT_EQ(w.host.calls.size(), calls) << "nothing more asked of the shell";
  EXPECT_FALSE(w.driver.stage().hasEventListener(rt::EventType::KeyDown, "KEY_DOWN"));
  EXPECT_EQ(w.tweens.count(), 0u);
  EXPECT_EQ(w.timers.running(), 0u);
  EXPECT_FALSE(w.sound.isPlaying("snd_bg")) << "the page frame stopped the music";
}

INSTANTIATE_TEST_SUITE_P(States, DodgeLeaving,
                         ::testing::Values(Leave{"waiting", "btnUnload"}, Leave{"running", "btnUnload"},
                                           Leave{"ending", "btnUnload"}, Leave{"over", "btnUnload"},
                                           Leave{"waiting", "btn_p3"}, Leave{"running", "btn_p3"},
                                           Leave{"ending", "btn_p3"}, Leave{"over", "btn_p3"}),
                         [](const auto& info) {
                           // Gives names such as waitingBack and overPageButton; the test
                           // framework accepts only letters, digits and underscores and needs each
                           // name to be different.
                           return std::string(info.param.state) + (std::string(info.param.way) == "btnUnload" ? "Back" : "PageButton");
                         });

}  // namespace
