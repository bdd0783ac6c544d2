#pragma once
// The unit played through by the scripted child, as test steps: from the unit
// menu's lesson button every page of the lesson in the order the hand-over
// loads them, then the lesson's quiz, as a child who knows the answers plays them.
#include <ostream>
#include <string>
#include <vector>

#include "shell/menu_rules.h"
#include "tests/app/course_flow.h"
#include "tests/app/unit_run.h"

namespace flowtest {

// A page of the unit, by lesson and number.
struct PageCase {
  int lesson, page;
  std::string tag() const { return "L" + std::to_string(lesson) + "P" + std::to_string(page); }
};

inline void PrintTo(const PageCase& p, std::ostream* os) { *os << p.tag(); }

class UnitFlow : public CourseFlow {
 public:
  static int pagesOfLesson(int lesson) { return UnitRun::pagesOfLesson(lesson); }

 protected:
  UnitRun run{*this};
  child::ScriptedChild& kid = run.kid;

  template <class F>
  bool playUntil(F done, int budget = 200000) {
    return run.playUntil(done, budget);
  }
  bool onUnitMenu() { return run.onUnitMenu(); }
  std::vector<std::string> reportedPages(std::size_t from = 0) { return run.reportedPages(from); }

  // Lesson n from its menu button back to the unit menu, every page shown by
  // the hand-over, one time report a page with its number.
  void playLesson(int n) {
    SCOPED_TRACE("lesson " + std::to_string(n));
    std::size_t from = platform->requests().size();
    ASSERT_GE(driver.frameOf("shell.btn_leccion" + std::to_string(n)), shell::kToTakeInSequence);
    ASSERT_TRUE(run.lesson(n)) << "stuck on " << run.where();
    std::vector<std::string> pages, numbers;
    for (int m = 1; m <= pagesOfLesson(n); ++m) {
      pages.push_back("U1/L" + std::to_string(n) + "P" + std::to_string(m));
      numbers.push_back(std::to_string(m));
    }
    EXPECT_EQ(run.shownPaths, pages);
    EXPECT_EQ(reportedPages(from), numbers);
    EXPECT_TRUE(kid.unknownKinds().empty()) << "no play for " << kid.unknownKinds().front();
    // The menu, asked again after the lesson, shows it passed and its quiz open.
    EXPECT_EQ(driver.frameOf("shell.btn_leccion" + std::to_string(n)), shell::kToTakePassed);
    EXPECT_EQ(driver.frameOf("shell.btn_quiz" + std::to_string(n)), shell::kToTake);
  }

  // Quiz n from its menu button back to the unit menu, passed.
  void playQuiz(int n) {
    SCOPED_TRACE("quiz " + std::to_string(n));
    std::size_t evaluations = recorded("registraEvaluacion");
    ASSERT_TRUE(run.quiz(n)) << "stuck on " << run.where();
    EXPECT_EQ(recorded("registraEvaluacion"), evaluations + 1);
    // Passed, and closed once taken, as the double's rules have it.
    EXPECT_EQ(driver.frameOf("shell.btn_quiz" + std::to_string(n)), shell::kTakenPassed);
  }

  // The whole unit from the login: the pretest, then each lesson and its quiz
  // from the unit menu (stops at the first fatal failure).
  void playWholeUnit() {
    start();
    login();
    playPretest();
    if (::testing::Test::HasFatalFailure()) return;
    toUnitMenu();
    for (int n = 1; n <= 8; ++n) {
      playLesson(n);
      if (::testing::Test::HasFatalFailure()) return;
      playQuiz(n);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  // The pretest from the main menu's button back to the main menu, passed.
  void playPretest() {
    SCOPED_TRACE("pretest");
    ASSERT_TRUE(run.pretest()) << "stuck on " << run.where();
    EXPECT_EQ(recorded("registraEvaluacion"), 1u);
  }
};

// Every page of the unit, lesson by lesson.
inline std::vector<PageCase> unitPages() {
  std::vector<PageCase> out;
  for (int n = 1; n <= 8; ++n)
    for (int m = 1; m <= UnitFlow::pagesOfLesson(n); ++m) out.push_back({n, m});
  return out;
}

}  // namespace flowtest
