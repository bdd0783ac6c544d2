/*
 * Registers the dodge page's clip behaviours and adds its activity under kDodgeKind, with a
 * factory that builds a DodgeCollectGame for the site it is handed.
 */
#include "games/dodge/register.h"

#include <memory>

#include "games/dodge/dodge_clips.h"
#include "games/dodge/dodge_game.h"
#include "games/dodge/dodge_panel_clips.h"

namespace dodge {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  registerPanelClips(behaviours);
  activities.add(kDodgeKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<DodgeCollectGame>(site);
  });
}

}  // namespace dodge
