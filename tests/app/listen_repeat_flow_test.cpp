// The listen-and-repeat page L6P1 as a child reaches it: lesson 6's menu
// button shows it; at each word stop a wrong picture first, which leaves the
// page on that stop, then the right one, which plays it on; the page reports
// step 1 and hands over to page 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/package.h"
#include "tests/app/pick_one_flow.h"

namespace {

class ListenRepeatFlow : public flowtest::PickOnePageFlow {};

TEST_F(ListenRepeatFlow, LessonSixsButtonShowsTheWordPageWhichPlaysThroughItsStopsAndHandsOverToPageTwo) {
  startWithLessonsOpen({6});
  ASSERT_TRUE(opensOnItsFirstPage(6));
  const nlohmann::json words = rt::packageOf(*shownMovie())->tables()["activityTable"]["words"];
  ASSERT_EQ(words.size(), 10u);
  for (std::size_t k = 0; k < words.size(); ++k) {
    const int stop = words[k]["stop"].get<int>();
    const std::string n = std::to_string(k + 1);
    ASSERT_TRUE(waitsOn(stop)) << "word " << n;
    ASSERT_TRUE(driver.click(page()->find("opcion_mal" + n))) << "word " << n;
    driver.step(30);
    EXPECT_EQ(page()->currentFrame(), stop) << "a wrong picture leaves the page on word " << n;
    ASSERT_TRUE(driver.click(page()->find("opcion_bien" + n))) << "word " << n;
    driver.step(2);
    EXPECT_GT(page()->currentFrame(), stop) << "the right picture plays the page on from word " << n;
  }
  ASSERT_TRUE(playsOnTo("L6P2"));
  expectOneReportOf("1");
  ASSERT_FALSE(shell().avancePaginasTags.empty());
  EXPECT_EQ(shell().avancePaginasTags.back(), "L6P1");
}

}  // namespace
