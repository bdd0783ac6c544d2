// The runner page of lesson 1 (L1P8) reached as a child reaches it: lesson
// 1's menu button, then page 1's page button 8. The child lets the run go on
// and answers each of the six questions after a wrong answer; the page
// reports, passes its frame without script and hands over to page 9.
#include <gtest/gtest.h>

#include "tests/app/pick_one_flow.h"

namespace {

using flowtest::PickOnePageFlow;

TEST_F(PickOnePageFlow, LessonOnesPageButtonEightShowsTheRunnerWhichAsksSixQuestionsAndHandsOverToPageNine) {
  start();
  login();
  toUnitMenu();
  ASSERT_TRUE(opensOnItsFirstPage(1));
  ASSERT_TRUE(pageButtonShows(8, "L1P8"));
  const std::vector<int> waits{514, 527, 540, 554, 568, 582};
  for (std::size_t k = 0; k < waits.size(); ++k) {
    ASSERT_TRUE(waitsOn(waits[k])) << "question " << k + 1;
    ASSERT_TRUE(driver.click(option("respuestaMala_mc_150"))) << "question " << k + 1;
    driver.step(40);
    EXPECT_EQ(page()->currentFrame(), waits[k]) << "a wrong answer keeps question " << k + 1 << " open";
    ASSERT_TRUE(driver.click(option("alternativaBuena_mc_153"))) << "question " << k + 1;
  }
  rt::Clip* p = page();
  ASSERT_TRUE(stepUntil([&] { return p->currentFrame() == 715; }, 400));
  EXPECT_EQ(p->getChildByName("estrellas_mc")->asClip()->currentFrame(), 7);
  ASSERT_TRUE(stepUntil([&] { return shownPath() != "U1/L1P8" || p->currentFrame() == 716; }, 400));
  EXPECT_EQ(p->currentFrame(), 716) << "the answer plays the page on through its frame without script";
  ASSERT_TRUE(playsOnTo("L1P9"));
  expectOneReportOf("8");
  EXPECT_EQ(shell().avancePaginasTags.back(), "L1P8");
}

}  // namespace
