// The runner pages on the page test host (no earlier page of lessons 4 and 5
// is built): the demo, the run to each gate, the questions, the end step,
// the report and the hand-over.
#include <gtest/gtest.h>

#include "tests/games/runner/runner_world.h"

namespace {

using namespace runnertest;

// One row per page under test. The tests write the game's frames as L4P10's and move them by
// shift. The report stretch has its own endShift because it stands further along than the game
// does on L5P10 (50 against 34) and on L4P4 (112 against 95). demoStop is already the page's own
// frame and must not be shifted again.
struct RunnerPage {
  const char* tag;
  int shift, endShift;  // against L4P10: the game's frames, the report's
  const char* next;
  int demoStop;
  const char* step;  // the report's step name
  std::vector<std::string> right;
};

const std::vector<std::string> kRight{"S_137", "S_154", "S_157", "S_160", "S_164"};

class RunnerPageFlow : public ::testing::TestWithParam<RunnerPage> {
 protected:
  World w;
  void SetUp() override { ASSERT_TRUE(w.open(std::string("U1/") + GetParam().tag)) << w.lastError; }
  // With L5P10's shift of 34 the first wait, 507, becomes 541. Frames of the course clip, such as
  // 1800, are the same for each row and must not go through here.
  int at(int l4p10Frame) const { return l4p10Frame + GetParam().shift; }
};

TEST_P(RunnerPageFlow, DemoFiveQuestionsTheEndStepFiveStarsOneReportAndTheHandOver) {
  const RunnerPage& p = GetParam();
  ASSERT_TRUE(w.stepTo(at(176)));
  EXPECT_EQ(w.frameOf("fond"), 2);
  EXPECT_EQ(w.clip("clarice")->currentLabel(), "corre");
  ASSERT_TRUE(w.stepTo(p.demoStop));
  EXPECT_EQ(w.frameOf("fond"), p.demoStop) << "the demo background stops on the page's own frame number";
  EXPECT_FALSE(w.clip("fond")->isPlaying());
  ASSERT_TRUE(w.stepTo(at(493)));
  EXPECT_EQ(w.courseFrame(), 2);
  EXPECT_EQ(w.score(), "0");
  w.liftRunner();  // no crash and no coin: the run goes gate to gate
  const std::vector<int> waits{507, 520, 533, 547, 561};
  const std::vector<std::string>& right = p.right;
  const std::vector<std::string> wrong{"S_139", "mal2_mc", "mal3_mc", "mal4_mc", "mal5_mc"};
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(w.stepTo(at(waits[k - 1]))) << k;
    EXPECT_EQ(w.field("bloquearTeclado"), 1);
    EXPECT_FALSE(w.course()->isPlaying());
    EXPECT_EQ(w.look(), "normal");
    ASSERT_TRUE(w.touch(wrong[k - 1])) << k;
    // A right answer on L4P10 moves the page after 38 steps, so 40 steps without a move show that
    // the wrong one set nothing going.
    w.step(40);
    EXPECT_EQ(w.frame(), at(waits[k - 1])) << "a wrong answer keeps the question open";
    ASSERT_TRUE(w.touch(right[k - 1])) << k;
    EXPECT_EQ(w.frameOf("estrellas_mc"), k + 1);
    EXPECT_EQ(w.stepWhileOn(at(waits[k - 1])), at(waits[k - 1]) + 1) << k;
  }
  ASSERT_TRUE(w.stepTo(at(569)));
  EXPECT_EQ(w.courseFrame(), 1800);
  ASSERT_TRUE(w.courseTo(1817));
  w.step(5);
  EXPECT_EQ(w.courseFrame(), 1817);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 6);
  // at(675) would be wrong here: on L5P10 it gives 709, while the report stands on 725.
  ASSERT_TRUE(w.stepTo(675 + p.endShift));
  ASSERT_EQ(w.http.requests().size(), 1u);
  // The closing "<" ends the value, so step 4 is not found in a longer one such as 40.
  EXPECT_NE(w.http.requests()[0].body.find(std::string("<nombre_paso xsi:type=\"xsd:string\">") + p.step + "<"),
            std::string::npos);
  w.answer(0, playertest::timeAnswer("1,10"));
  w.driver.settle();
  w.step(2);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], std::string("avancePaginas ") + p.tag);
  EXPECT_EQ(w.host.calls[1], std::string("goMovie ") + p.next);
}

TEST_P(RunnerPageFlow, TheBackButtonMidRunLeavesOnceWithThePagesTag) {
  ASSERT_TRUE(w.stepTo(at(493)));
  // The runner is not lifted, so on L4P10 the crash at 55 throws the course to 70 and 100 steps
  // from frame 2 end on 117, well before the first gate at 300.
  w.step(100);
  ASSERT_TRUE(w.click("btnUnload"));
  w.step(3);
  ASSERT_EQ(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], std::string("exitMovie ") + GetParam().tag);
  EXPECT_TRUE(w.http.requests().empty());
}

// In each row demoStop is 275 plus the shift: 309 for 34 and 370 for 95.
INSTANTIATE_TEST_SUITE_P(Pages, RunnerPageFlow,
                         ::testing::Values(RunnerPage{"L4P10", 0, 0, "L4P11", 275, "10", kRight},
                                           RunnerPage{"L5P10", 34, 50, "L5P11", 309, "10", kRight},
                                           RunnerPage{"L4P4", 95, 112, "L4P5", 370, "4",
                                                      {"S_130", "S_155", "S_157", "S_160", "S_164"}}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
