#pragma once
// Pick-one pages as a child reaches them: the lesson's menu button, page 1's
// page buttons, and the page's unnamed options touched by their class.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/symbol.h"
#include "tests/app/course_flow.h"

namespace flowtest {

class PickOnePageFlow : public CourseFlow {
 protected:
  // The lesson's menu button shows its first page.
  bool opensOnItsFirstPage(int lesson) {
    if (!driver.click("shell.btn_leccion" + std::to_string(lesson))) return false;
    std::string first = "U1/L" + std::to_string(lesson) + "P1";
    return stepUntil([&] { return shownPath() == first; }, 200);
  }
  // The shown page's button to another page of its lesson shows that page.
  bool pageButtonShows(int page, const std::string& tag) {
    driver.step(24);
    rt::Movie* m = shownMovie();
    if (!m || !driver.click(m->root()->find("btn_p" + std::to_string(page)))) return false;
    return stepUntil([&] { return shownPath() == "U1/" + tag; }, 200);
  }
  rt::Clip* page() { return shownMovie() ? shownMovie()->root() : nullptr; }
  // The first instance of a definition on the shown page's main timeline: a
  // pick-one page's options are unnamed.
  rt::DisplayObject* option(const std::string& symbol) {
    if (!page()) return nullptr;
    for (const auto& c : page()->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->id == symbol) return c.get();
    return nullptr;
  }
  bool waitsOn(int wait) {
    rt::Clip* p = page();
    return p && stepUntil([&] { return p->currentFrame() == wait && !p->isPlaying(); }, 4000);
  }
  // Touches question K's right option as the shown page waits on it (one
  // class for every question when only one is given).
  void answerRight(const std::vector<int>& waits, const std::vector<std::string>& rights) {
    for (std::size_t k = 0; k < waits.size(); ++k) {
      ASSERT_TRUE(waitsOn(waits[k])) << "question " << k + 1;
      ASSERT_TRUE(driver.click(option(rights[std::min(k, rights.size() - 1)]))) << "question " << k + 1;
    }
  }
  // A wrong touch at question 1's wait: the page asks question 1 again from its label.
  void answerWrongFirst(int wait, const std::string& wrong, int label) {
    ASSERT_TRUE(waitsOn(wait));
    ASSERT_TRUE(driver.click(option(wrong)));
    rt::Clip* p = page();
    ASSERT_TRUE(stepUntil([&] { return p->currentFrame() == label; }, 400));
  }
  bool playsOnTo(const std::string& next) {
    return stepUntil([&] { return shownPath() == "U1/" + next; }, 60000);
  }
};

}  // namespace flowtest
