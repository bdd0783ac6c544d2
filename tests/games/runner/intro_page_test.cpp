// L4P4, the runner page with the longer introduction, on the page test host:
// its own first two right answers move the page on sooner and its own fourth
// prompt rests sooner.
#include <gtest/gtest.h>

#include "tests/games/runner/runner_world.h"

namespace {

using namespace runnertest;

class IntroPage : public ::testing::Test {
 protected:
  World w;
  void SetUp() override {
    ASSERT_TRUE(w.open("U1/L4P4")) << w.lastError;
    ASSERT_TRUE(w.stepTo(588));
    w.liftRunner();
  }
};

TEST_F(IntroPage, TheFirstTwoRightAnswersMoveThePageAtTheirFrames28And33) {
  struct Case {
    int wait;
    const char* right;
    int act, star, lands;
  };
  for (const Case& c : {Case{602, "S_130", 28, 2, 603}, Case{615, "S_155", 33, 3, 616}}) {
    ASSERT_TRUE(w.stepTo(c.wait)) << c.right;
    ASSERT_TRUE(w.touch(c.right));
    EXPECT_EQ(w.frameOf("estrellas_mc"), c.star) << "the star comes with the touch";
    EXPECT_EQ(w.frameOf("bloqueaBotones_mc"), 2);
    w.step(c.act - 3);
    EXPECT_EQ(w.frame(), c.wait) << c.right;
    w.step();
    EXPECT_EQ(w.frame(), c.lands) << c.right;
  }
}

TEST_F(IntroPage, TheFourthPromptRestsAgainAtItsFrame33AndATouchReplaysIt) {
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(w.stepTo(std::vector<int>{602, 615, 628}[k - 1]));
    ASSERT_TRUE(w.touch(std::vector<std::string>{"S_130", "S_155", "S_157"}[k - 1]));
  }
  ASSERT_TRUE(w.stepTo(635));
  EXPECT_EQ(w.frameOf("p4"), 2);
  w.step(31);
  EXPECT_EQ(w.frameOf("p4"), 33);
  EXPECT_EQ(w.clip("p4")->currentFrameLabel(), "normal");
  w.step(5);
  EXPECT_EQ(w.frameOf("p4"), 33);
  ASSERT_TRUE(w.click("p4"));
  EXPECT_EQ(w.frameOf("p4"), 2);
  EXPECT_EQ(w.frame(), 642) << "the prompt changes nothing of the game";
  EXPECT_EQ(w.frameOf("estrellas_mc"), 4);
}

}  // namespace
