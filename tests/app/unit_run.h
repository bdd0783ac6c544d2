#pragma once
// The scripted child at the whole course: it acts on whatever the host shows,
// frame by frame, through lessons, quizzes and the pretest. Shared by the unit
// flow tests and the whole-unit benchmark.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/menu_rules.h"
#include "tests/app/course_world.h"
#include "tests/child/ears.h"
#include "tests/child/scripted_child.h"

namespace flowtest {

class UnitRun {
 public:
  explicit UnitRun(CourseWorld& world) : w_(world), kid(world.driver), ears(world.audio) {}

  static int pagesOfLesson(int lesson) { return lesson == 8 ? 11 : 12; }

  // Steps, the child acting on what the host shows, until the condition holds.
  template <class F>
  bool playUntil(F done, int budget = 200000) {
    for (int i = 0; i < budget; ++i) {
      if (done()) return true;
      rt::Movie* m = w_.shownMovie();
      std::string p = m ? m->path() : "";
      if (!p.empty() && (shownPaths.empty() || shownPaths.back() != p || m != lastShown_)) shownPaths.push_back(p);
      lastShown_ = m;
      kid.act(m);
      w_.driver.step();
      ears.listen(w_.shownMovie());
      ++frames;
    }
    return done();
  }
  bool onUnitMenu() { return !w_.shownMovie() && w_.scene() == "unidad1" && w_.frame() == shell::kFrameUnitMedal; }
  bool onMainMenu() { return !w_.shownMovie() && w_.scene() == "main" && w_.frame() == shell::kFrameMainRest; }

  // Lesson n from its menu button back to the unit menu.
  bool lesson(int n) {
    shownPaths.clear();
    return w_.driver.click("shell.btn_leccion" + std::to_string(n)) &&
           playUntil([&] { return !shownPaths.empty() && onUnitMenu(); });
  }
  // Quiz n from its menu button back to the unit menu.
  bool quiz(int n) {
    return w_.driver.click("shell.btn_quiz" + std::to_string(n)) &&
           playUntil([&] { return w_.shownPath() == "U1/evaluacion" + std::to_string(n); }, 400) &&
           playUntil([&] { return onUnitMenu(); });
  }
  // The pretest from the main menu's button back to the main menu.
  bool pretest() {
    return w_.stepUntil([&] { return w_.driver.click("shell.btn_pretest1"); }, 200) &&
           playUntil([&] { return w_.shownPath() == "PRETEST/first_evaluation_1"; }, 400) &&
           playUntil([&] { return onMainMenu(); });
  }

  // Where the run stands, for a failure's message.
  std::string where() {
    rt::Movie* m = w_.shownMovie();
    return m ? m->path() + " at frame " + std::to_string(m->root()->currentFrame()) : "scene " + w_.scene();
  }

  // The page numbers of the time reports from request `from` on.
  std::vector<std::string> reportedPages(std::size_t from = 0) {
    std::vector<std::string> out;
    const auto rs = w_.platform->requests();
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

 private:
  CourseWorld& w_;
  rt::Movie* lastShown_ = nullptr;

 public:
  child::ScriptedChild kid;
  child::Ears ears;  // what the child hears, and the narration held to its frames
  std::vector<std::string> shownPaths;  // each movie the host showed, in order
  std::int64_t frames = 0;              // frames stepped by the run
};

}  // namespace flowtest
