#pragma once
// The unit played through by the scripted child: from the unit menu's lesson
// button every page of the lesson in the order the hand-over loads them, then
// the lesson's quiz, as a child who knows the answers plays them.
#include <string>
#include <vector>

#include "shell/menu_rules.h"
#include "tests/app/course_flow.h"
#include "tests/child/scripted_child.h"

namespace flowtest {

class UnitFlow : public CourseFlow {
 public:
  static int pagesOfLesson(int lesson) { return lesson == 8 ? 11 : 12; }

 protected:
  child::ScriptedChild kid{driver};
  std::vector<std::string> shownPaths;  // each movie the host showed, in order

  static std::string lessonTag(int lesson, int page) {
    return "L" + std::to_string(lesson) + "P" + std::to_string(page);
  }

  // Steps, the child acting on what the host shows, until the condition holds.
  template <class F>
  bool playUntil(F done, int budget = 200000) {
    for (int i = 0; i < budget; ++i) {
      if (done()) return true;
      rt::Movie* m = shownMovie();
      std::string p = m ? m->path() : "";
      if (!p.empty() && (shownPaths.empty() || shownPaths.back() != p || m != lastShown_)) shownPaths.push_back(p);
      lastShown_ = m;
      kid.act(m);
      driver.step();
    }
    return done();
  }
  bool onUnitMenu() { return !shownMovie() && scene() == "unidad1" && frame() == shell::kFrameUnitMedal; }

  // The page numbers of the time reports from request `from` on.
  std::vector<std::string> reportedPages(std::size_t from = 0) {
    std::vector<std::string> out;
    const auto& rs = platform->requests();
    for (std::size_t i = from; i < rs.size(); ++i) {
      if (rs[i].operation != "registraTiempo") continue;
      const std::string& b = rs[i].body;
      auto open = b.find("<nombre_paso");
      if (open == std::string::npos) continue;
      open = b.find('>', open) + 1;
      out.push_back(b.substr(open, b.find('<', open) - open));
    }
    return out;
  }

  // Lesson n from its menu button back to the unit menu, every page shown by
  // the hand-over, one time report a page with its number.
  void playLesson(int n) {
    SCOPED_TRACE("lesson " + std::to_string(n));
    std::size_t from = platform->requests().size();
    shownPaths.clear();
    ASSERT_GE(driver.frameOf("shell.btn_leccion" + std::to_string(n)), shell::kToTakeInSequence);
    ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(n)));
    ASSERT_TRUE(playUntil([&] { return !shownPaths.empty() && onUnitMenu(); }))
        << "stuck on " << shownPath() << " at frame " << (shownMovie() ? shownMovie()->root()->currentFrame() : 0);
    std::vector<std::string> pages, numbers;
    for (int m = 1; m <= pagesOfLesson(n); ++m) {
      pages.push_back("U1/" + lessonTag(n, m));
      numbers.push_back(std::to_string(m));
    }
    EXPECT_EQ(shownPaths, pages);
    EXPECT_EQ(reportedPages(from), numbers);
    EXPECT_TRUE(kid.unknownKinds().empty()) << kid.unknownKinds().front();
    // The menu, asked again after the lesson, shows it passed and its quiz open.
    EXPECT_EQ(driver.frameOf("shell.btn_leccion" + std::to_string(n)), shell::kToTakePassed);
    EXPECT_EQ(driver.frameOf("shell.btn_quiz" + std::to_string(n)), shell::kToTake);
  }

  // The pretest from the main menu's button back to the main menu, passed.
  void playPretest() {
    SCOPED_TRACE("pretest");
    ASSERT_TRUE(stepUntil([&] { return driver.click("shell.btn_pretest1"); }, 200));
    ASSERT_TRUE(playUntil([&] { return shownPath() == "PRETEST/first_evaluation_1"; }, 400));
    ASSERT_TRUE(playUntil([&] { return !shownMovie() && scene() == "main" && frame() == shell::kFrameMainRest; }))
        << "stuck at frame " << (shownMovie() ? shownMovie()->root()->currentFrame() : 0);
    EXPECT_EQ(recorded("registraEvaluacion"), 1u);
  }

  // Quiz n from its menu button back to the unit menu, passed.
  void playQuiz(int n) {
    SCOPED_TRACE("quiz " + std::to_string(n));
    std::size_t evaluations = recorded("registraEvaluacion");
    ASSERT_TRUE(driver.click("shell.btn_quiz" + std::to_string(n)));
    ASSERT_TRUE(playUntil([&] { return shownPath() == "U1/evaluacion" + std::to_string(n); }, 400));
    ASSERT_TRUE(playUntil([&] { return onUnitMenu(); })) << "stuck at frame " << (shownMovie() ? shownMovie()->root()->currentFrame() : 0);
    EXPECT_EQ(recorded("registraEvaluacion"), evaluations + 1);
    // Passed, and closed once taken, as the double's rules have it.
    EXPECT_EQ(driver.frameOf("shell.btn_quiz" + std::to_string(n)), shell::kTakenPassed);
  }

 private:
  rt::Movie* lastShown_ = nullptr;
};

}  // namespace flowtest
