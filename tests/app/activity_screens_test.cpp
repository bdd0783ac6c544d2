// One page of each activity and game kind, drawn headless where it first
// waits for the child, and a drag page once a piece lies on its target, each
// held against its reference image.
#include <gtest/gtest.h>

#include <string>

#include "runtime/stage.h"
#include "tests/app/course_flow.h"
#include "tests/app/screens.h"

namespace {

struct KindPage {
  std::string kind, tag;
  int waitFrame = 0;  // a page that first waits while its game runs: the frame of its first question
};

void PrintTo(const KindPage& k, std::ostream* os) { *os << k.kind << " on " << k.tag; }

class PageScreens : public flowtest::Screens {
 protected:
  // Opens the page from its lesson and steps to the first frame after its
  // setup (or the question's frame, when given) on which it has stood still
  // for a second; a question, once its prompt has spoken.
  void openToFirstWait(const std::string& tag, int waitFrame = 0) {
    startWithLessonsOpen({tag[1] - '0'});
    ASSERT_NO_FATAL_FAILURE(openFromItsLesson(tag));
    rt::Clip* page = shownMovie()->root();
    int still = 0;
    ASSERT_TRUE(stepUntil([&] {
      bool waits = waitFrame ? page->currentFrame() == waitFrame : page->currentFrame() > 30;
      still = (waits && !page->isPlaying()) ? still + 1 : 0;
      return still >= (waitFrame ? 72 : 24);
    }, 60000));
  }
};

class KindScreens : public PageScreens, public ::testing::WithParamInterface<KindPage> {};

TEST_P(KindScreens, FirstWaitLooksAsItsReference) {
  const KindPage& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(openToFirstWait(k.tag, k.waitFrame));
  expectScreen("kind_" + k.kind);
}

// A piece laid on its target: the piece, with its picture, over the target's
// filled look, and its two marks shown.
TEST_F(PageScreens, DragPieceLaidOnItsTarget) {
  ASSERT_NO_FATAL_FAILURE(openToFirstWait("L1P5"));
  rt::Clip* page = shownMovie()->root();
  rt::DisplayObject* piece = page->find("btn3");
  rt::DisplayObject* target = page->find("btn3Target");
  ASSERT_TRUE(piece && target);
  ASSERT_TRUE(driver.drag(piece, target));
  EXPECT_EQ(piece->x(), target->x());
  EXPECT_EQ(piece->y(), target->y());
  driver.step(24);
  expectScreen("drag_piece_laid");
}

// A piece carried over a piece placed after it: the carried one is drawn on top.
TEST_F(PageScreens, DragPieceCarriedOverAnother) {
  ASSERT_NO_FATAL_FAILURE(openToFirstWait("L1P5"));
  rt::Clip* page = shownMovie()->root();
  rt::DisplayObject* piece = page->find("btn1");
  rt::DisplayObject* later = page->find("btn5");
  ASSERT_TRUE(piece && later);
  rt::Point from = piece->localToGlobal({0, 0});
  rt::Point over = later->localToGlobal({30, 30});
  rt::Stage& stage = driver.stage();
  stage.pointerMove(from.x, from.y);
  stage.pointerDown(from.x, from.y);
  stage.pointerMove((from.x + over.x) / 2, (from.y + over.y) / 2);
  stage.pointerMove(over.x, over.y);
  driver.step(2);
  EXPECT_EQ(stage.hitTarget(over.x, over.y), piece);
  expectScreen("drag_piece_carried");
}

// A pair page with one pair made and a prompt waiting for its picture: the
// made pair's picture green and ticked, the waiting prompt ringed.
TEST_F(PageScreens, PairMadeAndAPromptHeld) {
  ASSERT_NO_FATAL_FAILURE(openToFirstWait("L1P9"));
  rt::Clip* page = shownMovie()->root();
  for (const char* clip : {"pregunta2", "btn2_mc", "pregunta5"}) {
    ASSERT_TRUE(driver.click(page->find(clip))) << clip;
    driver.step(48);
  }
  expectScreen("pair_made_and_held");
}

// The mouse chase's first question once answered: a faint veil over both
// cards whole, the stars, and the score clear of the page's buttons.
TEST_F(PageScreens, MouseChaseQuestionAnswered) {
  startWithLessonsOpen({1});
  course->context().random->seed(7);
  ASSERT_NO_FATAL_FAILURE(openFromItsLesson("L1P4"));
  rt::Clip* page = shownMovie()->root();
  // The child hits the mice as they come up until the question waits.
  ASSERT_TRUE(stepUntil([&] {
    if (page->currentFrame() == 516 && !page->isPlaying()) return true;
    for (int k = 1; k <= 5; ++k) {
      rt::DisplayObject* o = page->find("raton" + std::to_string(k));
      rt::Clip* mouse = o ? o->asClip() : nullptr;
      if (mouse && mouse->currentFrame() >= 11 && driver.click(mouse)) break;
    }
    return false;
  }, 60000));
  driver.step(36);
  ASSERT_TRUE(driver.click(page->find("p1a")));
  driver.step(24);
  expectScreen("mouse_chase_answered");
}

// The memory game with one pair found and a card of another face up: faces
// show their word's picture, a found pair its matched look, the meter a coin.
TEST_F(PageScreens, CardPairFoundAndACardTurned) {
  ASSERT_NO_FATAL_FAILURE(openToFirstWait("L2P4"));
  rt::Clip* page = shownMovie()->root();
  for (const char* card : {"listen_01_mc", "listen_02_mc", "rise_01_mc"}) {
    ASSERT_TRUE(driver.click(page->find(card))) << card;
    driver.step(24);
  }
  EXPECT_EQ(page->find("listen_02_mc")->asClip()->currentFrame(), 3);
  EXPECT_EQ(page->find("rise_01_mc")->asClip()->currentFrame(), 2);
  expectScreen("card_pairs_turned");
}

INSTANTIATE_TEST_SUITE_P(Unit, KindScreens,
                         ::testing::Values(KindPage{"pick_one", "L2P1"}, KindPage{"pair_match", "L1P9"},
                                           KindPage{"card_pairs", "L2P4"}, KindPage{"drag", "L1P5"},
                                           KindPage{"colouring", "L5P6"}, KindPage{"click_continue", "L2P10"},
                                           KindPage{"star_quiz", "L3P4"}, KindPage{"card_pick", "L3P10"},
                                           KindPage{"click_all", "L3P9"}, KindPage{"count_check", "L5P8"},
                                           KindPage{"listen_repeat", "L5P3"}, KindPage{"click_count", "L1P10"},
                                           KindPage{"sequence", "L4P8"}, KindPage{"step_click", "L7P5"},
                                           KindPage{"runner_question", "L4P10", 507}, KindPage{"dodge", "L8P10"}),
                         [](const ::testing::TestParamInfo<KindPage>& i) { return i.param.kind; });

}  // namespace
