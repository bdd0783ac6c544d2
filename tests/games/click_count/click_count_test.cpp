// The click-count game on its pages: the count and the meter, the question
// clips and their options, L3P8's roll-over options and tomates, the stars,
// the sounds as question 1 opens, pause and play, and bad tables refused.
#include <gtest/gtest.h>

#include <set>

#include "runtime/debug.h"
#include "runtime/fields.h"
#include "kit/clip_helpers.h"
#include "tests/games/click_count/click_count_world.h"

namespace {

using namespace clickcounttest;

// Each test runs once per page named at the instantiation, on a World of its own, so no test sees
// another's clicks. Rounds and questions are numbered from 1.
class ClickCount : public ::testing::TestWithParam<PageClasses> {
 protected:
  World w;
  // Borrowed from the open page, which w holds. It is null until SetUp finds the game, and the
  // ASSERT there keeps a test body from running without it.
  click_count::ClickCountGame* game = nullptr;
  void SetUp() override {
    ASSERT_TRUE(w.openPage(GetParam())) << w.lastError;
    game = w.game();
    ASSERT_NE(game, nullptr);
  }
  int meter() const { return w.frameOf("premio_mc"); }
  // Frame 1 shows no star, so k stars stand on frame k + 1. A missing clip has frameOf 0 and gives
  // -1, which can't pass for "no stars".
  int stars() const { return w.frameOf("premio_estrella_mc") - 1; }
};

TEST_P(ClickCount, EachClickShowsItsMeterFrameAndTheSixthOpensTheQuestionLeavingTheCountAtSeven) {
  const click_count::Round& r = w.round(1);
  ASSERT_TRUE(w.stepTo(r.clickStop));
  // The count starts at 1, not 0, so after click k it is k + 1 and six clicks leave 7.
  EXPECT_EQ(game->suma(), 1);
  for (int k = 1; k <= 6; ++k) {
    ASSERT_TRUE(w.clickFigure()) << k;
    EXPECT_EQ(meter(), k) << "click " << k;
    // No step follows the sixth click, so the checks after the loop see a jump made within the
    // click itself.
    if (k < 6) {
      w.step(5);
      EXPECT_EQ(w.frame(), r.clickStop) << "five clicks leave the question closed";
    }
  }
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel(r.question));
  EXPECT_EQ(game->suma(), 7);
  EXPECT_EQ(game->goNext(), "p2" + game->table().suffix) << "the question's first frame ran as it opened";
  EXPECT_EQ(w.figure(), nullptr) << "the figure stands on its round's frames only";
  ASSERT_NE(w.question(1), nullptr);
}

TEST_P(ClickCount, SixQuickClicksWithinTheAnimationOpenTheQuestion) {
  ASSERT_TRUE(w.stepTo(w.round(1).clickStop));
  // A click a frame: each starts the animation over from in and counts.
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(w.clickFigure());
    // The figure has moved on a frame since the last click, so standing on 2 again shows that a
    // click restarts a running animation.
    EXPECT_EQ(w.figure()->currentFrame(), 2) << k;
    w.step();
  }
  EXPECT_EQ(w.frame(), w.round(1).clickStop);
  ASSERT_TRUE(w.clickFigure());
  EXPECT_EQ(w.frame(), w.round(1).clickStop + 1);
}

TEST_P(ClickCount, AClickCountedBeforeTheFirstSetupMovesNothing) {
  ASSERT_TRUE(w.stepTo(w.round(1).setup - 20));
  EXPECT_FALSE(game->suma().has_value());
  // Seven calls are one more than a round needs. With the count still unset, none of them may
  // raise the meter, set the count or jump.
  for (int k = 0; k < 7; ++k) ASSERT_TRUE(w.root()->callMethod(game->operationName()));
  EXPECT_EQ(meter(), 1);
  EXPECT_FALSE(game->suma().has_value());
  w.step();
  EXPECT_EQ(w.frame(), w.round(1).setup - 19) << "the page plays on";
  ASSERT_TRUE(w.stepTo(w.round(1).setup));
  EXPECT_EQ(game->suma(), 1);
  EXPECT_EQ(game->goNext(), w.round(1).question);
}

TEST_P(ClickCount, TheSecondQuestionsFirstFrameStartsTheCountAgainBeforeItRises) {
  w.clicksInRound(1, 6);
  ASSERT_TRUE(w.stepTo(w.round(1).wait));
  // Round 1's question has already set goNext to "p2" plus the suffix, a label this page does not
  // have, so this extra count has nowhere to go.
  ASSERT_TRUE(w.root()->callMethod("cuentaClic" + game->table().suffix));
  EXPECT_EQ(w.frame(), w.round(1).wait) << "a jump to a label the page lacks is no jump";
  w.root()->play();  // the page on, as play would
  w.clicksInRound(2, 6);
  EXPECT_EQ(w.frame(), w.round(2).clickStop + 1);
  // The sixth click jumps first and counts afterwards: the second question's first frame puts the
  // count back to 1, then the click adds its own 1. Question 1 does no such reset, which is why
  // round 1 ends at 7.
  EXPECT_EQ(game->suma(), 2);
  EXPECT_EQ(game->goNext(), w.round(3).question);
}

TEST_P(ClickCount, AJumpToAMissingLabelIsTheRuntimesNoOpWithADebugLine) {
  std::vector<std::string> lines;
  // The sink writes to a local vector, so the old one must be back before the test ends. A failed
  // ASSERT inside clicksInRound leaves only that helper, but one placed directly in this stretch
  // would skip the restoring call.
  rt::DebugSink old = rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  w.clicksInRound(1, 6);
  const int at = w.frame();
  w.root()->callMethod(game->operationName());
  rt::setDebugSink(old);
  EXPECT_EQ(w.frame(), at);
  // The count goes from 7 to 8 even though the jump finds no label.
  EXPECT_EQ(game->suma(), 8);
  bool named = false;
  for (const auto& l : lines) named = named || l.find("p2" + game->table().suffix) != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_P(ClickCount, StarsNoneInRoundOneKMinusOneInRoundKAndFiveFromTheAllStarsFrame) {
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(w.stepTo(w.round(k).clickStop));
    EXPECT_EQ(stars(), k - 1) << "round " << k;
    EXPECT_EQ(meter(), 1) << "round " << k;
    w.clicksInRound(k, 6);
    ASSERT_TRUE(w.stepTo(w.round(k).wait));
    EXPECT_EQ(stars(), k - 1);
    // No option is touched in this test: the star comes with the page playing on past the wait,
    // not with a right answer.
    w.root()->play();
  }
  w.step();
  EXPECT_EQ(w.frame(), game->table().allStars);
  EXPECT_EQ(stars(), 5);
}

TEST_P(ClickCount, AWrongOptionReplaysTheQuestionFromFrameOneAndSpeaksAgainAtItsStop) {
  w.clicksInRound(1, 6);
  rt::Clip* q = w.question(1);
  // The question waits on the frame just before its wrong run, so with a stop at 15 "mal" would be
  // 16.
  const int stop = q->frameOfLabel("mal").value() - 1;
  ASSERT_TRUE(w.questionAsks(1, stop));
  for (int tries = 0; tries < 2; ++tries) {
    ASSERT_TRUE(w.driver.click(w.option(false)));
    EXPECT_EQ(q->currentFrame(), *q->frameOfLabel("mal"));
    EXPECT_TRUE(q->isPlaying());
    bool backToOne = false;
    // Stepping one frame at a time is needed to catch the pass through frame 1. The click has just
    // set the clip playing, so the loop can't end at once, and 100 steps bound it.
    for (int i = 0; i < 100 && !(q->currentFrame() == stop && !q->isPlaying()); ++i) {
      w.step();
      backToOne = backToOne || q->currentFrame() == 1;
    }
    EXPECT_TRUE(backToOne) << "the wrong run ends at frame 1";
    EXPECT_EQ(q->currentFrame(), stop);
    EXPECT_EQ(w.frame(), w.round(1).wait) << "nothing moves the page";
    // The spoken clip is checked only where the question has one.
    if (rt::Clip* spoken = kit::childClip(*q, "p1")) {
      EXPECT_EQ(spoken->currentFrame(), 2) << "the question is spoken again";
      EXPECT_TRUE(spoken->isPlaying());
    }
  }
  EXPECT_EQ(stars(), 0);
}

TEST_P(ClickCount, ARightOptionClickedAgainRestartsTheRightRunAndAWrongOneThenSwitchesToTheWrongRun) {
  w.clicksInRound(1, 6);
  rt::Clip* q = w.question(1);
  const int bien = q->frameOfLabel("bien").value(), mal = q->frameOfLabel("mal").value();
  ASSERT_TRUE(w.questionAsks(1, mal - 1));
  ASSERT_TRUE(w.driver.click(w.option(true)));
  w.step(5);
  EXPECT_EQ(q->currentFrame(), bien + 5);
  ASSERT_TRUE(w.driver.click(w.option(true)));
  EXPECT_EQ(q->currentFrame(), bien) << "the right run starts over";
  w.step(3);
  ASSERT_TRUE(w.driver.click(w.option(false)));
  EXPECT_EQ(q->currentFrame(), mal);
  ASSERT_TRUE(w.questionAsks(1, mal - 1)) << "the question is asked again";
  // The right run was started twice but cut off both times before its end, so the page has not
  // moved.
  EXPECT_EQ(w.frame(), w.round(1).wait);
  ASSERT_TRUE(w.driver.click(w.option(true)));
  ASSERT_TRUE(w.stepTo(w.round(2).setup, 100)) << "the right run's end plays the page";
  EXPECT_EQ(stars(), 1);
}

TEST_P(ClickCount, PlayAtAClickStopOpensTheQuestionAndTheRestingFigureCountsNoClick) {
  ASSERT_TRUE(w.stepTo(w.round(1).clickStop));
  ASSERT_TRUE(w.clickFigure());
  // Long enough for the figure's animation to end, so that pause and play meet it at rest on frame
  // 1.
  w.step(60);
  ASSERT_EQ(w.figure()->currentFrame(), 1);
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_EQ(w.figure() ? w.figure()->isPlaying() : false, false) << "a resting figure stays at rest";
  // The starting 1 plus the single click: play adds nothing to the count.
  EXPECT_EQ(game->suma(), 2);
  w.step();
  EXPECT_EQ(w.frame(), w.round(1).clickStop + 1);
  EXPECT_EQ(meter(), 1);
  EXPECT_EQ(game->goNext(), "p2" + game->table().suffix);
}

TEST_P(ClickCount, PlayAtAWaitFrameGoesIntoTheNextRoundWithItsStar) {
  w.clicksInRound(1, 6);
  rt::Clip* q = w.question(1);
  ASSERT_TRUE(w.questionAsks(1, q->frameOfLabel("mal").value() - 1));
  // The question clip can reach its stop before the page reaches its wait, so both are waited for.
  ASSERT_TRUE(w.stepTo(w.round(1).wait));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_FALSE(q->isPlaying()) << "the question waiting at its stop stays";
  w.step();
  EXPECT_EQ(w.frame(), w.round(2).setup);
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(w.question(1), nullptr);
}

TEST_P(ClickCount, SoundsStopAsTheFirstQuestionOpensWhereThePageSaysSo) {
  w.clicksInRound(1, 5);
  w.step(2);
  // Read just before the sixth click, so only a stop made by the opening is counted.
  const int before = w.mixer.stopAlls;
  ASSERT_TRUE(w.clickFigure());
  const bool stops = w.round(1).opens.stopSounds;
  EXPECT_EQ(w.mixer.stopAlls, before + (stops ? 1 : 0));
  // Ties the table's flag to the page. The check above alone would also pass with a wrong flag
  // that the game obeyed.
  EXPECT_EQ(stops, GetParam().tag != "L7P8");
}

// The tag becomes the end of each test's name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, ClickCount, ::testing::Values(kL1P10, kL7P8, kL3P8),
                         [](const auto& info) { return info.param.tag; });

class L1P10Prompt : public ::testing::Test {
 protected:
  World w;
  void SetUp() override { ASSERT_TRUE(w.openPage(kL1P10)) << w.lastError; }
};

TEST_F(L1P10Prompt, AClickOnTheSpokenQuestionReplaysOnlyIt) {
  w.clicksInRound(1, 6);
  rt::Clip* q = w.question(1);
  ASSERT_TRUE(w.questionAsks(1, 15));
  rt::Clip* spoken = kit::childClip(*q, "p1");
  ASSERT_NE(spoken, nullptr);
  ASSERT_TRUE(w.stepTo(w.round(1).wait));
  // Lets the spoken clip run out and rest on frame 1, so frame 2 after the click can only be a new
  // start.
  w.step(60);
  EXPECT_EQ(spoken->currentFrame(), 1) << "back to normal, resting";
  ASSERT_TRUE(w.driver.click(spoken));
  EXPECT_EQ(spoken->currentFrame(), 2);
  EXPECT_TRUE(spoken->isPlaying());
  EXPECT_EQ(q->currentFrame(), 15);
  EXPECT_FALSE(q->isPlaying());
  w.step(10);
  EXPECT_EQ(q->currentFrame(), 15);
  EXPECT_EQ(w.frame(), w.round(1).wait);
}

class L3P8RollOver : public ::testing::Test {
 protected:
  World w;
  void SetUp() override { ASSERT_TRUE(w.openPage(kL3P8)) << w.lastError; }
};

TEST_F(L3P8RollOver, ARollOverPlaysToItsEndAndRestsAnotherRestartsItAndAClickDuringItAnswers) {
  w.clicksInRound(1, 6);
  ASSERT_TRUE(w.questionAsks(1, 15));
  rt::Clip* q = w.question(1);
  rt::Clip* right = w.option(true);
  rt::Clip* wrong = w.option(false);
  ASSERT_TRUE(right && wrong);
  EXPECT_FALSE(right->isPlaying());
  ASSERT_TRUE(w.driver.moveOnto(right));
  EXPECT_EQ(right->currentFrame(), *right->frameOfLabel("over"));
  w.step(60);
  EXPECT_EQ(right->currentFrame(), 1) << "back at rest after its end frame 39";
  EXPECT_FALSE(right->isPlaying());
  EXPECT_EQ(q->currentFrame(), 15) << "a roll-over answers nothing";
  ASSERT_TRUE(w.driver.moveOnto(wrong));
  w.step(10);
  // Leaving for the other option and coming back makes a new roll-over; wrong was 10 steps into
  // its first one.
  ASSERT_TRUE(w.driver.moveOnto(right));
  ASSERT_TRUE(w.driver.moveOnto(wrong));
  EXPECT_EQ(wrong->currentFrame(), *wrong->frameOfLabel("over")) << "coming onto it again starts it over";
  w.step(3);
  ASSERT_TRUE(w.driver.click(wrong));
  EXPECT_EQ(q->currentFrame(), *q->frameOfLabel("mal"));
  EXPECT_EQ(wrong->currentFrame(), *wrong->frameOfLabel("over") + 3) << "the roll-over plays on";
}

TEST_F(L3P8RollOver, TomatesGoesBackToFrameOneAtTheLaterRoundsSetupsOnly) {
  std::set<int> sentBack;
  rt::Clip* tomates = w.clip("tomates");
  ASSERT_NE(tomates, nullptr);
  // Steps until the page shows the frame, with tomates moved off frame 1 before each step.
  auto stepTo = [&](int target) {
    for (int i = 0; i < 2000 && w.frame() != target; ++i) {
      // Parked on frame 2, tomates can be on frame 1 after the step only if that step sent it
      // there.
      tomates->gotoAndStop(2);
      w.step();
      if (tomates->currentFrame() == 1) sentBack.insert(w.frame());
    }
    return w.frame() == target;
  };
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(stepTo(w.round(k).clickStop)) << k;
    // Clicks by hand rather than through clicksInRound, whose own stepping to the click stop would
    // pass frames without parking tomates first.
    for (int c = 0; c < 6; ++c) {
      ASSERT_TRUE(w.clickFigure());
      w.step();
    }
    ASSERT_TRUE(stepTo(w.round(k).wait)) << k;
    w.root()->play();
  }
  ASSERT_TRUE(stepTo(kL3P8.report));
  // The whole set is compared, so a return at any other watched frame up to the report fails too.
  EXPECT_EQ(sentBack, (std::set<int>{554, 612, 670, 720}));
}

}  // namespace
