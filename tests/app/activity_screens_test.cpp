// One page of each activity and game kind, drawn headless where it first
// waits for the child, held against its reference image.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/course_flow.h"
#include "tests/app/screens.h"

namespace {

struct KindPage {
  std::string kind, tag;
  int waitFrame = 0;  // a page that first waits while its game runs: the frame of its first question
};

void PrintTo(const KindPage& k, std::ostream* os) { *os << k.kind << " on " << k.tag; }

class KindScreens : public flowtest::Screens, public ::testing::WithParamInterface<KindPage> {};

TEST_P(KindScreens, FirstWaitLooksAsItsReference) {
  const KindPage& k = GetParam();
  int lesson = k.tag[1] - '0';
  startWithLessonsOpen({lesson});
  ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(lesson)));
  ASSERT_TRUE(stepUntil([&] { return shownMovie() != nullptr; }, 400));
  shell().goMovie(k.tag);
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/" + k.tag; }, 400));
  // The first frame after the page's setup (or the question's frame) on which
  // it has stood still for a second; a question, once its prompt has spoken.
  rt::Clip* page = shownMovie()->root();
  int still = 0;
  ASSERT_TRUE(stepUntil([&] {
    bool waits = k.waitFrame ? page->currentFrame() == k.waitFrame : page->currentFrame() > 30;
    still = (waits && !page->isPlaying()) ? still + 1 : 0;
    return still >= (k.waitFrame ? 72 : 24);
  }, 60000));
  expectScreen("kind_" + k.kind);
}

INSTANTIATE_TEST_SUITE_P(Unit, KindScreens,
                         ::testing::Values(KindPage{"pick_one", "L2P1"}, KindPage{"pair_match", "L1P9"},
                                           KindPage{"card_pairs", "L2P4"}, KindPage{"drag", "L1P5"},
                                           KindPage{"colouring", "L5P6"}, KindPage{"click_continue", "L2P10"},
                                           KindPage{"star_quiz", "L3P4"}, KindPage{"card_pick", "L3P10"},
                                           KindPage{"click_all", "L3P9"}, KindPage{"count_check", "L5P8"},
                                           KindPage{"listen_repeat", "L5P3"}, KindPage{"click_count", "L1P10"},
                                           KindPage{"sequence", "L4P8"}, KindPage{"step_click", "L7P5"},
                                           KindPage{"runner_question", "L4P10", 507}),
                         [](const ::testing::TestParamInfo<KindPage>& i) { return i.param.kind; });

}  // namespace
