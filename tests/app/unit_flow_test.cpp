// The unit played through by the scripted child: each lesson from its menu
// button through every page to the unit menu and then its quiz, and the whole
// unit in one run from the login and the pretest to the medal.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/package.h"
#include "tests/app/unit_flow.h"

namespace {

namespace fs = std::filesystem;

// The lesson's pages this build does not carry yet (none once the unit is complete).
std::string missingPages(int lesson) {
  std::string missing;
  for (int m = 1; m <= flowtest::UnitFlow::pagesOfLesson(lesson); ++m) {
    std::string tag = "L" + std::to_string(lesson) + "P" + std::to_string(m);
    if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" / (tag + rt::kPackageExtension))) missing += " " + tag;
  }
  return missing;
}

class LessonFlow : public flowtest::UnitFlow, public ::testing::WithParamInterface<int> {};

TEST_P(LessonFlow, FromItsButtonThroughEveryPageToItsQuiz) {
  const int n = GetParam();
  if (std::string missing = missingPages(n); !missing.empty()) GTEST_SKIP() << "pages still to come:" << missing;
  startWithLessonsOpen({n});
  playLesson(n);
  if (HasFatalFailure()) return;
  std::string steps;
  for (int m = 1; m <= pagesOfLesson(n); ++m) steps += (m > 1 ? "," : "") + std::to_string(m);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, steps);
  EXPECT_GT(kid.wrongAnswers(), 0) << "the child never took the wrong path";
  playQuiz(n);
}

INSTANTIATE_TEST_SUITE_P(Unit, LessonFlow, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& i) { return "Lesson" + std::to_string(i.param); });

class WholeUnit : public flowtest::UnitFlow {};

TEST_F(WholeUnit, LoginPretestEveryLessonAndQuizToTheTopMedal) {
  for (int n = 1; n <= 8; ++n)
    if (std::string missing = missingPages(n); !missing.empty()) GTEST_SKIP() << "pages still to come:" << missing;
  playWholeUnit();
  if (HasFatalFailure()) return;
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(driver.frameOf("shell.btn_leccion" + std::to_string(n)), shell::kToTakePassed) << n;
    EXPECT_EQ(driver.frameOf("shell.btn_quiz" + std::to_string(n)), shell::kTakenPassed) << n;
  }
  EXPECT_EQ(driver.frameOf("shell.medallas"), shell::medalFrame(8, 8));
  EXPECT_EQ(shell::medalFrame(8, 8), 4);
}

}  // namespace

namespace {

class QuizFlow : public flowtest::UnitFlow, public ::testing::WithParamInterface<int> {};

TEST_P(QuizFlow, FromItsButtonAnsweredByTheChildAndPassed) {
  const int n = GetParam();
  for (auto& child : data["children"])
    for (auto& m : child["modules"])
      if (m["code"] == "Level 1_u1_test" + std::to_string(n)) m["open"] = "1";
  start();
  login();
  toUnitMenu();
  playQuiz(n);
  EXPECT_GT(kid.wrongAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Unit, QuizFlow, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& i) { return "Quiz" + std::to_string(i.param); });

class PretestFlow : public flowtest::UnitFlow {};

TEST_F(PretestFlow, FromTheMainMenuAnsweredByTheChildAndPassed) {
  start();
  login();
  playPretest();
  EXPECT_GT(kid.wrongAnswers(), 0);
}

}  // namespace

namespace {

// The platform says no to one page's report, then drops the connection check
// before the next page's load: the page still plays on (the report's result
// is not examined), the failed load shows the unit menu, the lesson is not
// passed without that page, and the child finishes it by taking it again.
class FailingLessonFlow : public flowtest::UnitFlow {};

TEST_F(FailingLessonFlow, ARefusedReportAndADroppedCheckThenTheLessonTakenAgainAndPassed) {
  if (std::string missing = missingPages(2); !missing.empty()) GTEST_SKIP() << "pages still to come:" << missing;
  startWithLessonsOpen({2});
  ASSERT_TRUE(driver.click("shell.btn_leccion2"));
  ASSERT_TRUE(playUntil([&] { return shownPath() == "U1/L2P5"; }));
  platform->set_fault("registraTiempo", {platform_double::FaultKind::No, 0, 1});
  platform->set_fault("verificaConexion", {platform_double::FaultKind::Drop, 0, 1});
  ASSERT_TRUE(playUntil([&] { return onUnitMenu(); }));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2,3,4");
  EXPECT_EQ(shell().avancePaginasTags.back(), "L2P5");
  EXPECT_EQ(reportedPages(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(driver.frameOf("shell.btn_leccion2"), shell::kToTake);
  EXPECT_EQ(driver.frameOf("shell.btn_quiz2"), shell::kClosed) << "the quiz waits for the lesson";

  playLesson(2);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2,3,4,5,6,7,8,9,10,11,12");
}

}  // namespace
