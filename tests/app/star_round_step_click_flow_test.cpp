// Game and step-click pages as a child reaches them from the unit menu: the
// lesson's menu button, then page 1's page button. The star quiz (L3P4) and
// the card pick (L3P10) played round by round, a wrong answer first in round
// 1; the step-click pages of lesson 7 stepped through their runs; each
// reports its step and hands over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/package.h"
#include "tests/app/pick_one_flow.h"

namespace {

// Adds to the pick-one flow what pages with rounds or runs need: the frames to wait on come from
// the shown page's own activityTable, so the tests hold few frame numbers of their own. A test
// calls reach() first, then reads the table and plays, and ends with handsOver().
class GamePageFlow : public flowtest::PickOnePageFlow {
 protected:
  void reach(int lesson, int page) {
    startWithLessonsOpen({lesson});
    ASSERT_TRUE(opensOnItsFirstPage(lesson));
    ASSERT_TRUE(pageButtonShows(page, "L" + std::to_string(lesson) + "P" + std::to_string(page)));
  }
  // Needs a page on show, since shownMovie() is dereferenced unchecked. The tests copy what they
  // take from the table, so their values don't depend on the movie once it is replaced.
  const nlohmann::json& activityTable() { return rt::packageOf(*shownMovie())->tables()["activityTable"]; }
  // Null when no page is shown, the name isn't found, or the object isn't a clip.
  rt::Clip* clipOnPage(const std::string& name) {
    rt::DisplayObject* o = page() ? page()->find(name) : nullptr;
    return o ? o->asClip() : nullptr;
  }
  void handsOver(const std::string& tag, const std::string& step, const std::string& next) {
    // The next page must be up before the report is counted, or a late or repeated one could be
    // missed.
    ASSERT_TRUE(playsOnTo(next));
    expectOneReportOf(step);
    ASSERT_FALSE(shell().avancePaginasTags.empty());
    EXPECT_EQ(shell().avancePaginasTags.back(), tag);
  }
};

TEST_F(GamePageFlow, LessonThreesPageButtonFourShowsTheStarQuizWhichTenRightPicturesFinish) {
  reach(3, 4);
  const std::vector<std::string> rights{"c1a_mc_113", "c1b_mc_123", "c1c_mc_134", "c1d_mc_141", "c1e_mc_148",
                                        "c1f_mc_157", "c1g_mc_164", "c1h_mc_172", "c1i_mc_179", "c1j_mc_186"};
  const nlohmann::json stops = activityTable()["stops"];
  // rights[k] answers the round that waits on stops[k]; equal sizes keep the index in range and
  // leave no round unplayed.
  ASSERT_EQ(stops.size(), rights.size());
  for (std::size_t k = 0; k < rights.size(); ++k) {
    const int stop = stops[k].get<int>();
    ASSERT_TRUE(waitsOn(stop)) << "round " << k + 1;
    if (k == 0) {
      ASSERT_TRUE(driver.click(option("c2a_mc_111")));
      // Eighty steps give the wrong picture time to move the page, so finding it still on its stop
      // means something.
      driver.step(80);
      ASSERT_EQ(page()->currentFrame(), stop) << "a wrong picture leaves the round waiting";
    }
    ASSERT_TRUE(driver.click(option(rights[k]))) << "round " << k + 1;
  }
  handsOver("L3P4", "4", "L3P5");
}

TEST_F(GamePageFlow, LessonThreesPageButtonTenShowsTheCardPickWhichSixRightCardsFinish) {
  reach(3, 10);
  const nlohmann::json rounds = activityTable()["rounds"];
  ASSERT_EQ(rounds.size(), 6u);
  for (std::size_t k = 0; k < rounds.size(); ++k) {
    const int word = rounds[k]["word"].get<int>();
    ASSERT_TRUE(waitsOn(word)) << "round " << k + 1;
    if (k == 0) {
      ASSERT_TRUE(driver.click(option("prenda01a_mc_134")));
      driver.step(100);
      ASSERT_EQ(page()->currentFrame(), word) << "a wrong card leaves the round on its word";
    }
    // The right card goes by one of two names depending on the round, so the second is looked up
    // only when the first isn't there.
    rt::DisplayObject* right = option("prenda01e_mc_171");
    if (!right) right = option("prenda05a_mc_140");
    ASSERT_TRUE(driver.click(right)) << "round " << k + 1;
  }
  handsOver("L3P10", "10", "L3P11");
}

TEST_F(GamePageFlow, LessonSevensPageButtonFiveShowsTheNumbersWhichNineEndsStepThroughTheirRun) {
  reach(7, 5);
  ASSERT_TRUE(waitsOn(activityTable()["run"]["from"].get<int>()));
  for (int k = 1; k <= 9; ++k) {
    ASSERT_TRUE(driver.click(page()->find("numero" + std::to_string(k)))) << k;
    // Each number gets 40 steps to play its part of the run before the next is clicked, in order
    // from numero1 to numero9.
    driver.step(40);
  }
  handsOver("L7P5", "5", "L7P6");
}

TEST_F(GamePageFlow, LessonSevensPageButtonFourShowsAmmysDanceWhichTwentyFiveCountedClicksStepThrough) {
  reach(7, 4);
  ASSERT_TRUE(waitsOn(activityTable()["run"]["from"].get<int>()));
  for (int k = 1; k <= 25; ++k) {
    // Looked up again for each click, so no pointer is kept while the page moves on.
    rt::Clip* ammy = clipOnPage("ammy");
    ASSERT_NE(ammy, nullptr);
    // The click waits until ammy has stopped, so that all twenty-five fall between movements and
    // none during one.
    ASSERT_TRUE(stepUntil([&] { return !ammy->isPlaying(); }, 100)) << k;
    ASSERT_TRUE(driver.click(page()->find("zona"))) << k;
  }
  handsOver("L7P4", "4", "L7P5");
}

}  // namespace
