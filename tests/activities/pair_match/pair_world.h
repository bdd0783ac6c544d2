#pragma once
// One pair page of the real content on the page test host, with the child's
// touches and what the page shows.
#include <string>

#include "activities/pair_match/pair_match_activity.h"
#include "activities/pair_match/pair_match_table.h"
#include "activities/pair_match/register.h"
#include "tests/player/page_world.h"

namespace pairtest {

class PairWorld : public playertest::World {
 public:
  PairWorld() : playertest::World(playertest::realContentDir()) {
    pair_match::registerKind(registry, activities, ctx);
  }

  pair_match::PairMatchActivity* activity() const {
    return movie() ? pair_match::PairMatchActivity::of(*movie()) : nullptr;
  }
  const pair_match::PairMatchTable& table() const { return activity()->table(); }

  bool prompt(int k) { return click("pregunta" + std::to_string(k)); }
  bool picture(int k) { return click("btn" + std::to_string(k) + "_mc"); }
  bool cloud(int k) { return click("nube" + std::to_string(k)); }
  // Prompt K then picture K.
  bool pair(int k) { return prompt(k) && picture(k); }

  // Whether the clip was sent to "in" and plays (a frame-0 check right after a click).
  bool startedFromIn(const std::string& name) const {
    rt::Clip* c = clip(name);
    return c && c->isPlaying() && c->currentFrame() == c->frameOfLabel("in").value_or(2);
  }
  bool resting(const std::string& name, int frame) const {
    rt::Clip* c = clip(name);
    return c && !c->isPlaying() && c->currentFrame() == frame;
  }
  std::vector<std::string> slots() const { return page()->fields().list("respuestas"); }
  double total() const { return page()->fields().number("total"); }
};

}  // namespace pairtest
