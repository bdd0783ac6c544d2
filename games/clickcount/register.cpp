/*
 * Connects the game to the player: clip behaviours go into one registry, the engine into another
 * under kKind.
 */
#include "games/clickcount/register.h"

#include "games/clickcount/click_count_clips.h"
#include "games/clickcount/click_count_game.h"

namespace clickcount {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<ClickCountGame>(kKind);
}

}  // namespace clickcount
