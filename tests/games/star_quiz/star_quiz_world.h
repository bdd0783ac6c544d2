/*
 * Gives the star quiz tests a page world with the quiz's kind registered, plus the stop numbers
 * and picture names they use. After openQuiz the helpers find clips among the root's children or
 * by path, touch them and read their frames. An absent page or clip comes back as false, null, 0
 * or an empty list.
 */
#pragma once
// The page test host with the star quiz registered, on the real L3P4 page.
#include <string>
#include <vector>

#include "games/star_quiz/register.h"
#include "games/star_quiz/star_quiz_game.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"
#include "tests/player/page_world.h"

namespace starquiztest {

inline const std::vector<int> kStops{638, 749, 868, 987, 1101, 1225, 1335, 1469, 1593, 1712};
inline const std::vector<std::string> kRight{"c1a_mc_113", "c1b_mc_123", "c1c_mc_134", "c1d_mc_141", "c1e_mc_148",
                                             "c1f_mc_157", "c1g_mc_164", "c1h_mc_172", "c1i_mc_179", "c1j_mc_186"};
inline const std::vector<std::string> kWrong{"c2a_mc_111", "c2b_mc_120", "c2c_mc_133", "c2d_mc_140", "c2e_mc_147",
                                             "c2f_mc_156", "c2g_mc_163", "c2h_mc_171", "c2i_mc_178", "c2j_mc_185"};
// One past the last entry of kStops: 1712 + 1.
inline constexpr int kFinal = 1713;
inline constexpr int kReport = 1871;

class World : public playertest::World {
 public:
  explicit World(std::string contentDir = playertest::realContentDir()) : playertest::World(std::move(contentDir)) {
    // The base world is constructed first, so its registry, activities and ctx exist by now;
    // openQuiz needs the kind registered before it opens the page.
    star_quiz::registerKind(registry, activities, ctx);
  }
  bool openQuiz() { return open("U1/L3P4"); }
  star_quiz::StarQuizGame* game() const {
    return page() ? dynamic_cast<star_quiz::StarQuizGame*>(page()->activity()) : nullptr;
  }
  std::vector<rt::Clip*> ofClass(const std::string& symbol) const {
    std::vector<rt::Clip*> out;
    if (!root()) return out;
    // Looks at direct children only, in child order, so one() gives the first match in that order.
    for (const auto& c : root()->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->id == symbol && c->asClip()) out.push_back(c->asClip());
    return out;
  }
  rt::Clip* one(const std::string& symbol) const {
    auto all = ofClass(symbol);
    return all.empty() ? nullptr : all.front();
  }
  bool touch(const std::string& symbol) {
    rt::Clip* c = one(symbol);
    return c && driver.click(c);
  }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  int meter() const {
    rt::Clip* c = clip("premio_estrella_mc");
    return c ? c->currentFrame() : 0;
  }
  // Steps until the frame is left or the limit is spent; the frame stood on then.
  int stepWhileOn(int f, int limit = 200) {
    // A result equal to f means the limit ran out.
    for (int i = 0; i < limit && frame() == f; ++i) step();
    return frame();
  }
};

}  // namespace starquiztest
