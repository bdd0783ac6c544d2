#pragma once
// The page test host with the click-count game registered, on its real pages
// L1P10, L7P8 and L3P8, and what each page's classes are.
#include <ostream>
#include <string>
#include <vector>

#include "games/click_count/click_count_game.h"
#include "games/click_count/register.h"
#include "runtime/clip.h"
#include "tests/player/page_world.h"

namespace clickcounttest {

struct PageClasses {
  std::string tag, next, nombrePaso, figure;
  std::vector<std::string> questions;
  std::vector<std::string> rightOptions, wrongOptions;  // the classes that answer right and wrong
  int report;
};

inline const PageClasses kL1P10{"L1P10", "L1P11", "10", "mono2copia3_78",
                                {"pregunta1_mccopia2_88", "pregunta2_mc_102", "pregunta3_mc_110", "pregunta4_mc_117",
                                 "pregunta5_mccopia_123"},
                                {"p1_opcion1_mc_97"}, {"p1_opcion1_mccopia_128"}, 889};
inline const PageClasses kL7P8{"L7P8", "L7P9", "8", kL1P10.figure, kL1P10.questions, kL1P10.rightOptions,
                               kL1P10.wrongOptions, 1000};
inline const PageClasses kL3P8{"L3P8", "L3P9", "8", "mono2copia3_84",
                               {"pregunta1_mccopia2_94", "pregunta2_mccopia_103", "pregunta3_mc_111", "pregunta4_mc_118",
                                "pregunta5_mc_124"},
                               {"p1_opcion1_mccopia2_95", "p1_opcion2_mccopia5_121", "p2_opcion2_mccopia2_104",
                                "p3_opcion1_mccopia2_110", "p4_opcion2_mccopia2_123"},
                               {"p1_opcion2_mccopia4_99", "p2_opcion1_mccopia2_108"}, 887};

class World : public playertest::World {
 public:
  explicit World(std::string contentDir = playertest::realContentDir()) : playertest::World(std::move(contentDir)) {
    click_count::registerKind(registry, activities, ctx);
  }
  bool openPage(const PageClasses& p) {
    page_ = p;
    return open("U1/" + p.tag);
  }
  click_count::ClickCountGame* game() const {
    return page() ? dynamic_cast<click_count::ClickCountGame*>(page()->activity()) : nullptr;
  }
  const click_count::Round& round(int k) const { return game()->table().rounds.at(k - 1); }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  // The first instance on the stage of that class, or nullptr.
  rt::Clip* ofClass(const std::string& cls) const {
    rt::DisplayObject* o = driver.findByClass(cls);
    return o ? o->asClip() : nullptr;
  }
  rt::Clip* figure() const { return ofClass(page_.figure); }
  rt::Clip* question(int k) const { return ofClass(page_.questions.at(k - 1)); }
  // The option of the open question that answers right (or wrong).
  rt::Clip* option(bool right) const {
    for (const std::string& cls : right ? page_.rightOptions : page_.wrongOptions)
      if (rt::Clip* c = ofClass(cls)) return c;
    return nullptr;
  }
  bool clickFigure() { return figure() && driver.click(figure()); }
  // Steps to round k's click stop and clicks the figure n times there, two frames apart.
  void clicksInRound(int k, int n) {
    ASSERT_TRUE(stepTo(round(k).clickStop)) << "round " << k;
    for (int i = 0; i < n; ++i) {
      if (i > 0) step(2);
      ASSERT_TRUE(clickFigure()) << "click " << i + 1;
    }
  }
  // Steps until question k's clip stands at its stop frame.
  bool questionAsks(int k, int stop, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      rt::Clip* q = question(k);
      if (q && q->currentFrame() == stop && !q->isPlaying()) return true;
      step();
    }
    return false;
  }
  // A param of the class an instance carries (its stop frame, its run ends).
  static int param(const rt::Clip& c, const char* key) {
    const rt::Symbol* s = c.symbol();
    return s && s->params && s->params->contains(key) ? (*s->params)[key].get<int>() : 0;
  }
  // Round k played as a child plays it: six clicks, a wrong answer, the
  // question asked again, a right answer; true once the page has moved on.
  bool playRound(int k) {
    clicksInRound(k, 6);
    rt::Clip* q = question(k);
    if (!q || !questionAsks(k, param(*q, "stop"))) return false;
    if (!option(false) || !driver.click(option(false))) return false;
    if (!questionAsks(k, param(*q, "stop"))) return false;
    if (!option(true) || !driver.click(option(true))) return false;
    const auto& rounds = game()->table().rounds;
    return stepTo(k < static_cast<int>(rounds.size()) ? round(k + 1).setup : game()->table().allStars, 300);
  }
  const PageClasses& classes() const { return page_; }

 private:
  PageClasses page_;
};

}  // namespace clickcounttest

namespace clickcounttest {
inline void PrintTo(const PageClasses& p, std::ostream* os) { *os << p.tag; }
}  // namespace clickcounttest
