// The pick-one pages of lessons 5 and 7 reached from their lesson's menu
// button through page 1's page button: the child touches a wrong option, then
// the right one, at each question; the page reports its step and hands over.
#include <gtest/gtest.h>

#include "runtime/package.h"
#include "tests/app/pick_one_flow.h"

namespace {

using flowtest::PickOnePageFlow;

TEST_F(PickOnePageFlow, LessonFivesPageButtonFourShowsTheTokenPageWhichHandsOverToPageFive) {
  startWithLessonsOpen({5});
  ASSERT_TRUE(opensOnItsFirstPage(5));
  ASSERT_TRUE(pageButtonShows(4, "L5P4"));
  const std::vector<int> waits{579, 666, 766, 876, 981, 1095};
  const std::vector<std::string> rights{"S_124", "S_135", "S_137", "S_139", "S_141", "S_143"};
  for (std::size_t k = 0; k < waits.size(); ++k) {
    ASSERT_TRUE(waitsOn(waits[k])) << "question " << k + 1;
    ASSERT_TRUE(driver.click(option("S_126")));
    driver.step(30);
    EXPECT_EQ(page()->currentFrame(), waits[k]) << "a wrong answer leaves the page waiting";
    ASSERT_TRUE(driver.click(option(rights[k])));
  }
  ASSERT_TRUE(playsOnTo("L5P5"));
  expectOneReportOf("4");
  ASSERT_GE(shell().avancePaginasTags.size(), 1u);
  EXPECT_EQ(shell().avancePaginasTags.back(), "L5P4");
}

// L7P4 is still to come, so the hand-over asks for it and the shell, finding
// no package, shows the unit menu.
TEST_F(PickOnePageFlow, LessonSevensPageButtonThreeShowsTheFourQuestionPageWhichAsksForPageFour) {
  startWithLessonsOpen({7});
  ASSERT_TRUE(opensOnItsFirstPage(7));
  ASSERT_TRUE(pageButtonShows(3, "L7P3"));
  const std::vector<int> waits{454, 504, 556, 607};
  const std::vector<std::string> wrongs{"S_79", "S_86", "S_88", "S_90"};
  const std::vector<std::string> rights{"S_85", "S_87", "S_89", "S_91"};
  for (std::size_t k = 0; k < waits.size(); ++k) {
    const int label = page()->frameOfLabel("p" + std::to_string(k + 1)).value_or(0);
    answerWrongFirst(waits[k], wrongs[k], label);
    ASSERT_TRUE(waitsOn(waits[k])) << "question " << k + 1 << " asked again";
    ASSERT_TRUE(driver.click(option(rights[k])));
  }
  ASSERT_TRUE(stepUntil([&] { return shownPath() != "U1/L7P3"; }, 2000));
  expectOneReportOf("3");
  EXPECT_EQ(shell().avancePaginasTags.back(), "L7P3");
  EXPECT_EQ(shell().rutaSWF, std::string("U1/L7P4") + rt::kPackageExtension);
}

}  // namespace
