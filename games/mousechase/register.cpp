/*
 * Registers the clip behaviours first, then the MouseChaseGame engine under kKind, with no table
 * reader passed.
 */
#include "games/mousechase/register.h"

#include "games/mousechase/mouse_chase_clips.h"
#include "games/mousechase/mouse_chase_game.h"

namespace mousechase {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<MouseChaseGame>(kKind);
}

}  // namespace mousechase
