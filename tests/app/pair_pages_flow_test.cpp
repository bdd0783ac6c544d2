// Pair pages reached as a child reaches them: lessons 5 and 7 open on theirs
// from the unit menu's lesson button, page 9 of lesson 1 through page 1's
// page button. Each waits at its stop until the last pair, plays to its report
// and hands over to the next page.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/course_flow.h"

namespace {

class PairPageFlow : public flowtest::CourseFlow {
 protected:
  bool touch(const std::string& name) { return shownMovie() && driver.click(shownMovie()->root()->find(name)); }
  int pageFrame() { return shownMovie() ? shownMovie()->root()->currentFrame() : 0; }

  // At the page's stop: a wrong pair, then every pair; the last one's click plays
  // the page on, which reports after `toReport` frames and hands over to `next`.
  void matchEveryPairAndHandOver(const std::string& tag, int pairs, int stop, int toReport, const std::string& next) {
    ASSERT_TRUE(stepUntil([&] { return pageFrame() == stop; }, 5000));
    driver.step(24);
    ASSERT_EQ(pageFrame(), stop) << "the page waits for the pairs";
    ASSERT_TRUE(touch("pregunta2"));
    ASSERT_TRUE(touch("btn3_mc"));
    for (int k = 1; k <= pairs; ++k) {
      ASSERT_TRUE(touch("pregunta" + std::to_string(k)));
      ASSERT_TRUE(touch("btn" + std::to_string(k) + "_mc"));
    }
    std::size_t reports = recorded("registraTiempo");
    driver.step(toReport - 1);
    EXPECT_EQ(pageFrame(), stop + toReport - 1);
    EXPECT_EQ(recorded("registraTiempo"), reports);
    ASSERT_TRUE(stepUntil([&] { return shownPath() != "U1/" + tag; }, 200));
    EXPECT_EQ(recorded("registraTiempo"), reports + 1);
    EXPECT_EQ(shell().avancePaginasTags.back(), tag);
    EXPECT_EQ(shell().rutaSWF.rfind("U1/" + next, 0), 0u) << shell().rutaSWF;
  }
};

TEST_F(PairPageFlow, LessonFiveOpensOnItsPairPageFromTheLessonButton) {
  startWithLessonsOpen({5});
  ASSERT_TRUE(driver.click("shell.btn_leccion5"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L5P1"; }, 200));
  matchEveryPairAndHandOver("L5P1", 5, 2918, 208, "L5P2");
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1");
}

TEST_F(PairPageFlow, LessonSevenOpensOnItsPairPageFromTheLessonButton) {
  startWithLessonsOpen({7});
  ASSERT_TRUE(driver.click("shell.btn_leccion7"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L7P1"; }, 200));
  matchEveryPairAndHandOver("L7P1", 6, 1920, 196, "L7P2");
}

TEST_F(PairPageFlow, LessonOnesPairPageFromPageOnesPageButton) {
  start();
  login();
  toUnitMenu();
  openFromPageOne(1, 9);
  matchEveryPairAndHandOver("L1P9", 9, 434, 277, "L1P10");
}

}  // namespace
