#pragma once
// The run's placed parts, held weakly: a part the page takes off while the
// run lasts is skipped, never reached. Shared by the game's files only.
#include <array>
#include <memory>
#include <string>

#include "games/dodge/dodge_game.h"
#include "runtime/container.h"

namespace dodge {

using Ref = std::weak_ptr<rt::DisplayObject>;

inline rt::DisplayObject* objectOf(const Ref& r) {
  auto p = r.lock();
  return p && !p->destroyed() ? p.get() : nullptr;
}

inline Ref refOf(rt::DisplayObject* o) { return o ? o->weak_from_this() : Ref(); }

inline Ref childRef(rt::DisplayObject* parent, const std::string& name) {
  rt::Container* c = parent ? parent->asContainer() : nullptr;
  return c ? refOf(c->getChildByName(name)) : Ref();
}

struct DodgeCollectGame::Strip {
  Ref clip;
  std::array<Ref, 7> objects, markers;
  double home = 0;
};

// The run's placed parts, found by instance name when a run starts.
struct DodgeCollectGame::Parts {
  Ref hero, body, hit, bonus, bonusSound, crashSound, boostSound, bad;
  std::array<Ref, 5> obstacles, obstacleMarkers;
  std::array<Strip, 3> strips;
};

}  // namespace dodge
