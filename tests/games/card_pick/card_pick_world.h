/*
 * Opens the card pick page in the shared page host and answers questions about it by clip name.
 * The constructor registers the game's kind, openGame() then loads the page, and only after that
 * do game() and the card lookups have something to find. The lookups read the page's current
 * frame, so their answers change as it moves.
 */
#pragma once
// The page test host with the card pick game registered, on the real L3P10 page.
#include <string>
#include <vector>

#include "games/card_pick/card_pick_game.h"
#include "games/card_pick/register.h"
#include "runtime/clip.h"
#include "tests/player/page_world.h"

namespace cardpicktest {

struct RoundFrames {
  int start, dealWait, word;
};
// The frames are contiguous: word follows dealWait directly and the next start follows word, as in
// 535, 536, 537.
inline const std::vector<RoundFrames> kRounds{{518, 535, 536}, {537, 555, 556}, {557, 574, 575},
                                              {576, 596, 597}, {598, 624, 625}, {626, 652, 653}};
inline constexpr int kReport = 786;

class World : public playertest::World {
 public:
  explicit World(std::string contentDir = playertest::realContentDir()) : playertest::World(std::move(contentDir)) {
    card_pick::registerKind(registry, activities, ctx);
  }
  bool openGame() { return open("U1/L3P10"); }
  card_pick::CardPickGame* game() const {
    return page() ? dynamic_cast<card_pick::CardPickGame*>(page()->activity()) : nullptr;
  }
  // A missing clip gives 0, which no real frame equals because frames count from 1.
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  // The cards now on the page whose class is right (or wrong).
  std::vector<std::string> cards(bool right) const {
    std::vector<std::string> out;
    for (int k = 1; k <= 6; ++k) {
      std::string name = "carta0" + std::to_string(k) + "a";
      rt::Clip* c = clip(name);
      if (!c || !c->symbol()) continue;
      // Right means any class but this one.
      bool isRight = c->symbol()->id != "prenda01a_mc_134";
      if (isRight == right) out.push_back(name);
    }
    return out;
  }
  std::string rightCard() const {
    auto r = cards(true);
    return r.empty() ? std::string() : r.front();
  }
  std::string wrongCard() const {
    auto r = cards(false);
    return r.empty() ? std::string() : r.front();
  }
};

}  // namespace cardpicktest
