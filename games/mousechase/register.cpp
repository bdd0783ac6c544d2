/*
 * Registers the chase's clip behaviours and adds its activity under kKind, with a factory that
 * builds a MouseChaseGame for the given site.
 */
#include "games/mousechase/register.h"

#include <memory>

#include "games/mousechase/mouse_chase_clips.h"
#include "games/mousechase/mouse_chase_game.h"

namespace mousechase {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.add(kKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<MouseChaseGame>(site);
  });
}

}  // namespace mousechase
