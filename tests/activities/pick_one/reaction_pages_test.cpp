// L6P6 and L7P3, one activity on two page rows: a wrong option plays its own
// reaction and the wrong-answer sound, and at its frame 25 sends the page back
// to its question's label; the right option goes on to bienK at once.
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

const std::vector<int> kWaits{454, 504, 556, 607};
const std::vector<std::string> kWrongs{"S_79", "S_86", "S_88", "S_90"};
const std::vector<std::string> kRights{"S_85", "S_87", "S_89", "S_91"};

struct Page {
  const char* tag;
  int report, nextPage, exit;
  const char* nombrePaso;
  const char* next;
};

const Page kL6P6{"L6P6", 731, 732, 733, "6", "L6P7"};
const Page kL7P3{"L7P3", 725, 726, 727, "3", "L7P4"};

std::string q(const char* stem, std::size_t k) { return stem + std::to_string(k + 1); }

class ReactionPage : public pickonetest::PageTest<Page> {
 protected:
  bool waitingOn(std::size_t k) { return w.waitsOn(kWaits[k]); }
  void answerUpTo(std::size_t k) {
    for (std::size_t before = 0; before < k; ++before) {
      ASSERT_TRUE(waitingOn(before));
      ASSERT_TRUE(w.clickClass(kRights[before]));
    }
  }
  rt::Clip* nok() { return w.clip("audio_nok_mc"); }
  int label(const char* stem, std::size_t k) { return w.labelFrame(q(stem, k)); }
};

TEST_P(ReactionPage, CarriesItsRowCuesAndLabelsWithinTheirBounds) {
  pickonetest::expectRow(w, p.report, p.nextPage, p.exit, p.next);
  const nlohmann::json& cues = rt::packageOf(*w.movie())->tables()["cues"];
  EXPECT_EQ(cueFrames(cues, "Wait"), kWaits);
  EXPECT_EQ(cueFrames(cues, "MouthOpen", "casp.cara.boca"), (std::vector<int>{284, 680}));
  EXPECT_EQ(cueFrames(cues, "MouthClose", "casp.cara.boca"), (std::vector<int>{271, 312, 650, 699}));
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    EXPECT_GT(label("p", k), k == 0 ? 2 : kWaits[k - 1]) << k + 1;
    EXPECT_LE(label("p", k), kWaits[k]) << k + 1;
    EXPECT_EQ(label("bien", k), kWaits[k] + 1) << k + 1;
  }
}

// Every class at every stop: question K's own right and wrong options stand
// there, and no other question's; each does its step.
TEST_P(ReactionPage, AtEachStopOnlyItsOwnOptionsStandAndEachClassDoesItsStep) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    w.root()->gotoAndStop(kWaits[k]);
    for (std::size_t o = 0; o < kWaits.size(); ++o) {
      EXPECT_EQ(w.ofClass(kRights[o]).size(), o == k ? 1u : 0u) << "question " << k + 1 << " " << kRights[o];
      EXPECT_EQ(w.ofClass(kWrongs[o]).size(), o == k ? 2u : 0u) << "question " << k + 1 << " " << kWrongs[o];
    }
    ASSERT_TRUE(w.clickClass(kWrongs[k]));
    rt::Clip* wrong = w.one(kWrongs[k])->asClip();
    EXPECT_EQ(wrong->currentFrame(), 2);
    EXPECT_TRUE(nok()->isPlaying());
    EXPECT_EQ(w.frame(), kWaits[k]);
    w.step(22);
    EXPECT_EQ(w.frame(), kWaits[k]) << "still waiting at the option's frame 24";
    w.step();
    EXPECT_EQ(wrong->currentFrame(), 25);
    EXPECT_FALSE(wrong->isPlaying());
    EXPECT_EQ(w.frame(), label("p", k)) << "sent back at frame 25";
    EXPECT_TRUE(w.root()->isPlaying());
    w.root()->gotoAndStop(kWaits[k]);
    ASSERT_TRUE(w.clickClass(kRights[k]));
    EXPECT_EQ(w.frame(), label("bien", k));
    EXPECT_TRUE(w.root()->isPlaying());
  }
}

TEST_P(ReactionPage, WrongThenRightAtEachQuestionReachesTheReportAndHandsOver) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    ASSERT_TRUE(waitingOn(k)) << "question " << k + 1;
    ASSERT_TRUE(w.clickClass(kWrongs[k]));
    ASSERT_TRUE(w.stepTo(label("p", k), 30));
    ASSERT_TRUE(waitingOn(k)) << "question " << k + 1 << " asked again";
    ASSERT_TRUE(w.clickClass(kRights[k]));
  }
  ASSERT_TRUE(w.stepTo(p.report));
  pickonetest::expectReportAndHandOver(w, p.tag, p.nombrePaso, p.next);
}

// A second touch during the reaction starts it over, the sound plays on, and
// the page goes back once, at the reaction's frame 25.
TEST_P(ReactionPage, ASecondTouchDuringTheReactionStartsItOverAndTheSoundPlaysOn) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(kWrongs[0]));
  rt::Clip* wrong = w.one(kWrongs[0])->asClip();
  w.step(10);
  const int soundAt = nok()->currentFrame();
  ASSERT_GT(soundAt, 1);
  ASSERT_TRUE(w.clickClass(kWrongs[0]));
  EXPECT_EQ(wrong->currentFrame(), 2);
  EXPECT_EQ(nok()->currentFrame(), soundAt) << "the sound is not started over";
  w.step(22);
  EXPECT_EQ(w.frame(), kWaits[0]);
  w.step();
  EXPECT_EQ(w.frame(), label("p", 0));
}

// Two different wrong options: each sends the page back at its own frame 25,
// so the lead-in starts again at the second one.
TEST_P(ReactionPage, TwoDifferentWrongOptionsEachSendThePageBack) {
  answerUpTo(1);
  ASSERT_TRUE(waitingOn(1));
  auto wrongs = w.ofClass(kWrongs[1]);
  ASSERT_EQ(wrongs.size(), 2u);
  ASSERT_TRUE(w.driver.click(wrongs[0]));
  w.step(8);
  ASSERT_TRUE(w.driver.click(wrongs[1]));
  w.step(15);
  EXPECT_EQ(w.frame(), label("p", 1)) << "the first sends the page back";
  w.step(8);
  EXPECT_EQ(w.frame(), label("p", 1)) << "the second starts the lead-in again";
  EXPECT_EQ(wrongs[0]->asClip()->currentFrame(), 25) << "it rests on its frame 25, not reset";
  ASSERT_TRUE(waitingOn(1));
  // Touched again, the option plays its reaction and the sound again and sends the page back again.
  ASSERT_EQ(nok()->currentFrame(), 1) << "the sound came back to rest after its one pass";
  ASSERT_TRUE(w.driver.click(wrongs[0]));
  EXPECT_EQ(wrongs[0]->asClip()->currentFrame(), 2);
  EXPECT_TRUE(nok()->isPlaying());
  ASSERT_TRUE(w.stepTo(label("p", 1), 30));
}

TEST_P(ReactionPage, ARightTouchDuringTheLeadInAnswersTheQuestion) {
  answerUpTo(2);
  ASSERT_TRUE(w.stepTo(kWaits[2] - 15));
  ASSERT_TRUE(w.clickClass(kRights[2]));
  EXPECT_EQ(w.frame(), label("bien", 2));
  ASSERT_TRUE(waitingOn(3));
}

// A wrong reaction still running when the right answer wins leaves the stage
// with its question and never pulls the page back.
TEST_P(ReactionPage, ARightTouchDuringAWrongReactionWinsForGood) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(kWrongs[0]));
  w.step(10);
  ASSERT_TRUE(w.clickClass(kRights[0]));
  EXPECT_TRUE(w.ofClass(kWrongs[0]).empty());
  ASSERT_TRUE(waitingOn(1));
}

// Paused during a reaction in the lead-in, the option stands still and goes
// on where it stood; a reaction that has sent the page back stays at rest
// through pause and play.
TEST_P(ReactionPage, PauseHoldsAReactionWherePlayGoesOnAndARestingOptionStaysAtRest) {
  ASSERT_TRUE(w.stepTo(kWaits[0] - 40));
  ASSERT_TRUE(w.clickClass(kWrongs[0]));
  rt::Clip* wrong = w.one(kWrongs[0])->asClip();
  w.step(5);
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(30);
  EXPECT_EQ(wrong->currentFrame(), 7);
  EXPECT_EQ(w.frame(), kWaits[0] - 35);
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(label("p", 0), 19));
  EXPECT_EQ(wrong->currentFrame(), 25);
  w.step(5);
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step(5);
  EXPECT_EQ(wrong->currentFrame(), 25);
  EXPECT_FALSE(wrong->isPlaying());
  ASSERT_TRUE(waitingOn(0)) << "the lead-in goes on to the stop";
}

TEST_P(ReactionPage, PauseAndPlayAtAStopCarryThePagePastItAndBackLeavesWithoutAReport) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kWaits[0] + 1);
  ASSERT_TRUE(waitingOn(1));
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie " + std::string(p.tag), "menu unidad1"}));
  EXPECT_TRUE(w.http.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, ReactionPage, ::testing::Values(&kL6P6, &kL7P3),
                         [](const auto& info) { return std::string(info.param->tag); });

// What the child sees of a page on one frame: the frame, and each object on
// the main timeline by class and instance name with its frame.
std::string look(const World& w) {
  std::string out = std::to_string(w.frame()) + (w.root()->isPlaying() ? " playing:" : " stopped:");
  for (const auto& c : w.root()->children()) {
    if (!c || c->destroyed() || !c->symbol()) continue;
    out += " " + c->symbol()->id + "/" + c->name;
    if (rt::Clip* clip = c->asClip()) out += "@" + std::to_string(clip->currentFrame());
  }
  return out;
}

// The two pages, played by the same child (a wrong answer first at questions
// 1 and 3, then the right one), show the same thing on every frame up to the
// closing talk's end.
TEST(ReactionPages, L7P3PlaysFrameForFrameAsL6P6UpToTheEndOfTheClosingTalk) {
  World l6(playertest::realContentDir()), l7(playertest::realContentDir());
  ASSERT_TRUE(l6.open("U1/L6P6")) << l6.lastError;
  ASSERT_TRUE(l7.open("U1/L7P3")) << l7.lastError;
  std::vector<bool> wrongDone(kWaits.size(), false);
  for (int i = 0; i < 4000 && l6.frame() <= 699; ++i) {
    ASSERT_EQ(look(l6), look(l7)) << "step " << i;
    for (std::size_t k = 0; k < kWaits.size(); ++k) {
      if (l6.frame() != kWaits[k] || l6.root()->isPlaying()) continue;
      const std::string& cls = (k % 2 == 0 && !wrongDone[k]) ? kWrongs[k] : kRights[k];
      if (cls == kWrongs[k]) wrongDone[k] = true;
      ASSERT_TRUE(l6.clickClass(cls));
      ASSERT_TRUE(l7.clickClass(cls));
    }
    l6.step();
    l7.step();
  }
  EXPECT_GT(l6.frame(), 699);
  EXPECT_EQ(wrongDone, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
