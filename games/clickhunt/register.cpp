/*
 * Puts the clip behaviours and the engine, keyed by kKind, into the two registries it is given.
 */
#include "games/clickhunt/register.h"

#include "games/clickhunt/click_hunt_clips.h"
#include "games/clickhunt/click_hunt_game.h"

namespace clickhunt {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<ClickHuntGame>(kKind);
}

}  // namespace clickhunt
