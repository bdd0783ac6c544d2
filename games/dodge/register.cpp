/*
 * Enters the game's clip behaviours in the behaviour registry and its engine, with readTable as
 * the table's reader, in the activity registry.
 */
#include "games/dodge/register.h"

#include "games/dodge/dodge_clips.h"
#include "games/dodge/dodge_game.h"
#include "games/dodge/dodge_panel_clips.h"

namespace dodge {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  registerPanelClips(behaviours);
  activities.addEngine<DodgeCollectGame>(kKind, readTable);
}

}  // namespace dodge
