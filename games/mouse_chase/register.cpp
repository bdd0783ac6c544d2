/*
 * Registers the clip behaviours first, then the MouseChaseGame engine under kKind, with readTable
 * to build its table.
 */
#include "games/mouse_chase/register.h"

#include "games/mouse_chase/mouse_chase_clips.h"
#include "games/mouse_chase/mouse_chase_game.h"

namespace mouse_chase {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<MouseChaseGame>(kKind, readTable);
}

}  // namespace mouse_chase
