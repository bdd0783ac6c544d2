/*
 * Registers the page's clip behaviours, then the game's engine under kKind, with readTable handed
 * over beside it.
 */
#include "games/click_hunt/register.h"

#include "games/click_hunt/click_hunt_clips.h"
#include "games/click_hunt/click_hunt_game.h"

namespace click_hunt {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<ClickHuntGame>(kKind, readTable);
}

}  // namespace click_hunt
