/*
 * Connects the click-count game to the player: clip kinds join the behaviour registry, while
 * engine and table reader join the activity registry.
 */
#include "games/click_count/register.h"

#include "games/click_count/click_count_clips.h"
#include "games/click_count/click_count_game.h"

namespace click_count {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<ClickCountGame>(kKind, readTable);
}

}  // namespace click_count
