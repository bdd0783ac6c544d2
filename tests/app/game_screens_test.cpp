// The arcade games, drawn headless a little after their play begins (the
// pages never stand still there, so the moment is a frame count, which the
// test clock and the random numbers seeded here make the same on every run).
#include <gtest/gtest.h>

#include <string>

#include "tests/app/course_flow.h"
#include "tests/app/screens.h"

namespace {

struct GamePage {
  std::string kind, tag;
  int frame;       // the page frame the game's play begins on
  int ticksAfter;  // how long it has played when drawn
};

void PrintTo(const GamePage& g, std::ostream* os) { *os << g.kind << " on " << g.tag; }

class GameScreens : public flowtest::Screens, public ::testing::WithParamInterface<GamePage> {};

TEST_P(GameScreens, PlayLooksAsItsReference) {
  const GamePage& g = GetParam();
  startWithLessonsOpen({g.tag[1] - '0'});
  course->context().random->seed(7);
  ASSERT_NO_FATAL_FAILURE(openFromItsLesson(g.tag));
  rt::Clip* page = shownMovie()->root();
  ASSERT_TRUE(stepUntil([&] { return page->currentFrame() >= g.frame; }, 60000));
  driver.step(g.ticksAfter);
  expectScreen("game_" + g.kind);
}

INSTANTIATE_TEST_SUITE_P(Unit, GameScreens,
                         ::testing::Values(GamePage{"mouse_chase", "L1P4", 506, 30},
                                           GamePage{"click_hunt", "L7P10", 637, 24},
                                           GamePage{"dodge_collect", "L8P10", 482, 24},
                                           // The demo under the sun, then the run with the first obstacle on the
                                           // ground's jump mark.
                                           GamePage{"runner_intro", "L1P8", 300, 0},
                                           GamePage{"runner_jump_mark", "L1P8", 500, 46}),
                         [](const ::testing::TestParamInfo<GamePage>& i) { return i.param.kind; });

}  // namespace
