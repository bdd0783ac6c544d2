// L1P8, the runner page with six questions, on the page test host: a question
// at every gate, the star at the right answer's frame 40, the coin at 1769 of
// its own course, and the game's end after the sixth answer.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "tests/games/runner/runner_world.h"

namespace {

using namespace runnertest;

constexpr int kStart = 500;
const std::vector<int> kSetups{508, 521, 534, 547, 562, 576};
// The page stands still on each of these frames until question k is answered, so kWaits[k - 1]
// belongs to question k. kResumes has five entries, one fewer, because the sixth answer leads to
// the game's end.
const std::vector<int> kWaits{514, 527, 540, 554, 568, 582};
const std::vector<int> kResumes{520, 533, 546, 561, 575};
constexpr const char* kRightClass = "alternativaBuena_mc_153";

class SixQuestions : public ::testing::Test {
 protected:
  World w;
  void SetUp() override {
    ASSERT_TRUE(w.open("U1/L1P8")) << w.lastError;
    ASSERT_TRUE(w.stepTo(kStart));
  }
  std::string label() const { return w.root()->currentFrameLabel(); }
  // A fatal assertion in here returns from this helper and not from the test, so the streamed k is
  // what tells which answer failed when later checks fail as well.
  void answer(int k) {
    ASSERT_TRUE(w.stepTo(kWaits[k - 1])) << k;
    ASSERT_TRUE(w.touch(kRightClass)) << k;
    ASSERT_NE(w.stepWhileOn(kWaits[k - 1]), kWaits[k - 1]) << k;
  }
  // The course's obstacle frames, from its own test table.
  std::vector<int> obstacles() const {
    // Keeps just the entries that carry a "crash" key, in table order. The jump loop in the 280
    // point test walks the result with one forward index, so it relies on the frames rising.
    std::vector<int> out;
    for (const auto& t : (*w.course()->symbol()->params)["tests"])
      if (t.contains("crash")) out.push_back(t["frame"]);
    return out;
  }
};

TEST_F(SixQuestions, TheGameStartStepKeepsTheRightLabelsAndEachSetupStepNamesItsQuestionsLabelAndStar) {
  EXPECT_EQ(w.movie()->fields().list("labelsP8"),
            (std::vector<std::string>{"bien1P8", "bien2P8", "bien3P8", "bien4P8", "bien5P8", "bien6P8"}));
  EXPECT_EQ(w.movie()->fields().text("nextLabelP8"), "");
  EXPECT_EQ(w.field("eframe"), 0);
  w.liftRunner();
  for (int k = 1; k <= 6; ++k) {
    ASSERT_TRUE(w.stepTo(kSetups[k - 1])) << k;
    EXPECT_EQ(label(), "p" + std::to_string(k) + "P8");
    EXPECT_EQ(w.movie()->fields().text("nextLabelP8"), "bien" + std::to_string(k) + "P8");
    // The field runs one ahead of the question number: 0 at the start step, 2 at question 1's
    // setup and 7 at question 6's. The clip estrellas_mc follows the same offset once answers
    // count, frame 7 being six stars.
    EXPECT_EQ(w.field("eframe"), k + 1);
    EXPECT_EQ(w.frameOf("p" + std::to_string(k)), 2);
    answer(k);
  }
  EXPECT_EQ(w.frameOf("estrellas_mc"), 7) << "six stars";
}

TEST_F(SixQuestions, BetweenTheClickAndFrame40OnlyTheBlockerIsOnThenTheStarComesWithTheJump) {
  w.liftRunner();
  ASSERT_TRUE(w.stepTo(kWaits[0]));
  ASSERT_TRUE(w.touch(kRightClass));
  EXPECT_EQ(w.frameOf("bloqueaBotones_mc"), 2);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
  // The touch puts the answer clip on frame 2, so 37 steps bring it to 39 and the next one to 40,
  // where the star and the jump to bien1P8 come together. Until then the page must stay on 514.
  w.step(37);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
  EXPECT_EQ(w.frame(), kWaits[0]);
  w.step();
  EXPECT_EQ(w.frameOf("estrellas_mc"), 2);
  EXPECT_EQ(label(), "bien1P8");
  ASSERT_TRUE(w.stepTo(kResumes[0]));
  EXPECT_TRUE(w.course()->isPlaying());
  EXPECT_EQ(w.look(), "corre");
}

TEST_F(SixQuestions, AWrongAnswerReplaysItsFeedbackAndLeavesTheQuestionOpen) {
  w.liftRunner();
  ASSERT_TRUE(w.stepTo(kWaits[0]));
  // Three passes, because from the second on the touch finds the clip resting on 30 instead of its
  // first frame and must start it again all the same.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.touch("respuestaMala_mc_150"));
    EXPECT_EQ(w.frameOf("mal_mc"), 2);
    w.step(29);
    EXPECT_EQ(w.ofClass("respuestaMala_mc_150")->currentFrame(), 30);
    w.step(5);
    EXPECT_EQ(w.ofClass("respuestaMala_mc_150")->currentFrame(), 30) << "it rests on 30";
  }
  EXPECT_EQ(w.frame(), kWaits[0]);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
}

TEST_F(SixQuestions, ACrashAt1747BetweenTheCoinsAt1728And1769LeavesTenPointsOfTheTwo) {
  for (int k = 1; k <= 5; ++k) answer(k);
  ASSERT_TRUE(w.courseTo(1727));
  // Read one frame before the coin at 1728, so both coins fall inside the measured difference. The
  // five earlier rounds add an amount that does not matter here.
  const double before = w.field("contador");
  ASSERT_TRUE(w.courseTo(1762)) << "the crash at 1747 threw the course to 1762";
  ASSERT_TRUE(w.stepTo(kWaits[5]));
  w.step(40);
  EXPECT_EQ(w.field("contador"), before + 10);
}

TEST_F(SixQuestions, WithoutTheCrashTheCoinsAt1728And1769AddTwenty) {
  for (int k = 1; k <= 5; ++k) answer(k);
  ASSERT_TRUE(w.courseTo(1727));
  const double before = w.field("contador");
  ASSERT_TRUE(w.courseTo(1739));
  // A jump at 1739 comes eight frames before the obstacle at 1747, the same lead the full run
  // takes with f - 8.
  ASSERT_TRUE(w.jump());
  ASSERT_TRUE(w.courseTo(1770));
  ASSERT_TRUE(w.stepTo(kWaits[5]));
  w.step(40);
  EXPECT_EQ(w.field("contador"), before + 20);
}

TEST_F(SixQuestions, ARunWithoutCrashesReachesEveryCoinTestFor280Points) {
  // The script stays in a clip of the fixture's world, which is destroyed after the test body
  // ends. Sharing the counter keeps it alive for as long as the script may run.
  auto coins = std::make_shared<int>(0);
  w.clip("audio_bonus_mc")->addFrameScript(2, [coins] { ++*coins; });
  std::vector<int> jumps;
  for (int f : obstacles()) jumps.push_back(f - 8);
  std::size_t next = 0;
  // The bound of 6000 steps turns a stuck page into a failed check below instead of an endless
  // loop. The run ends on the sixth wait, so five questions are answered here.
  for (int i = 0; i < 6000 && w.frame() < kWaits[5]; ++i) {
    // Clicks only while the picture is on frame 1. Its animation runs for many steps with the page
    // stopped, and a click on each of them would start the answer over.
    if (!w.root()->isPlaying())
      if (rt::Clip* right = w.ofClass(kRightClass); right && right->currentFrame() == 1) w.driver.click(right);
    // Moves past every jump frame already reached but jumps only on an exact match. Advancing the
    // index also prevents a second jump while the course stands on the same frame during a
    // question.
    while (next < jumps.size() && w.courseFrame() >= jumps[next]) {
      if (w.courseFrame() == jumps[next]) w.jump();
      ++next;
    }
    w.step();
  }
  ASSERT_EQ(w.frame(), kWaits[5]);
  w.step(40);
  EXPECT_EQ(w.field("vidas"), 1) << "no crash";
  EXPECT_EQ(*coins, 28);
  EXPECT_EQ(w.field("contador"), 280);
  EXPECT_EQ(w.score(), "280");
}

TEST_F(SixQuestions, AfterTheSixthAnswerTheWatcherGoesTheCourseStandsAndTheJumpOnlyHoldsIt) {
  w.liftRunner();
  for (int k = 1; k <= 5; ++k) answer(k);
  ASSERT_TRUE(w.stepTo(kWaits[5]));
  const int held = w.courseFrame();
  EXPECT_EQ(held, 1806);
  EXPECT_TRUE(w.game()->watching());
  ASSERT_TRUE(w.touch(kRightClass));
  // The watcher is still there on 588 and gone one step later, while the page itself plays on.
  // Testing both sides pins the removal to a single frame.
  ASSERT_TRUE(w.stepTo(588));
  EXPECT_TRUE(w.game()->watching());
  w.step();
  EXPECT_FALSE(w.game()->watching());
  EXPECT_TRUE(w.root()->isPlaying());
  ASSERT_TRUE(w.stepTo(597));
  EXPECT_EQ(w.frameOf("audio_aplauso_mc"), 2) << "the applause starts at its label in";
  ASSERT_TRUE(w.stepTo(646));
  EXPECT_EQ(w.frameOf("loc145"), 2);
  ASSERT_TRUE(w.jump());
  EXPECT_EQ(w.look(), "normal");
  EXPECT_EQ(w.field("bloquearTeclado"), 1);
  ASSERT_TRUE(w.stepTo(715));
  EXPECT_EQ(w.courseFrame(), held);
  EXPECT_FALSE(w.course()->isPlaying());
  EXPECT_EQ(w.look(), "normal");
  EXPECT_EQ(w.frameOf("estrellas_mc"), 7);
}

TEST_F(SixQuestions, TheBackButtonMidRunLeavesOnceWithThePagesTag) {
  w.step(120);
  ASSERT_TRUE(w.click("btnUnload"));
  w.step(3);
  ASSERT_EQ(w.host.calls.size(), 2u);
  // Leaving makes exactly two host calls, the first carrying this page's tag, and an empty request
  // list shows that an unfinished run reports nothing.
  EXPECT_EQ(w.host.calls[0], "exitMovie L1P8");
  EXPECT_TRUE(w.http.requests().empty());
}

}  // namespace
