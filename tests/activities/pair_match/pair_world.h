#pragma once
// One pair page of the real content on the page test host, with the child's
// touches and what the page shows.
#include <string>
#include <vector>

#include "activities/pair_match/pair_match_activity.h"
#include "activities/pair_match/pair_match_table.h"
#include "activities/pair_match/pair_match_clips.h"
#include "activities/pair_match/register.h"
#include "player/page_player.h"
#include "tests/player/page_world.h"

namespace pairtest {

class PairWorld : public playertest::World {
 public:
  PairWorld() : playertest::World(playertest::realContentDir()) {
    pair_match::registerKind(registry, activities, ctx);
  }

  pair_match::PairMatchActivity* activity() const {
    return movie() ? player::activityOf<pair_match::PairMatchActivity>(*movie()) : nullptr;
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
  // Whether the side's mark shows (a prompt's "marcaPregunta_mc", a picture's
  // "marcaDibujo_mc") and stands over the named clip.
  bool marks(const std::string& mark, const std::string& over) const {
    rt::Clip* m = clip(mark);
    rt::Clip* o = clip(over);
    return m && o && shows(mark) && m->x() == o->x() && m->y() == o->y();
  }
  // Whether the clip draws anything the child sees on the frame it shows (a
  // clear face and the developer's captions show nothing).
  bool shows(const std::string& name) const {
    rt::Clip* c = clip(name);
    if (!c || !c->visible) return false;
    std::vector<const rt::Graphics*> drawn;
    c->collectDrawing(drawn);
    for (const rt::Graphics* g : drawn)
      for (const auto& op : g->ops())
        if (!op.debug && ((op.fill && op.fillAlpha > 0) || (op.lineWidth >= 0 && op.lineAlpha > 0) ||
                          op.kind == rt::DrawOp::Text || op.kind == rt::DrawOp::Picture))
          return true;
    return false;
  }
  std::vector<std::string> slots() const { return page()->fields().list("respuestas"); }
  double total() const { return page()->fields().number("total"); }
};

}  // namespace pairtest
