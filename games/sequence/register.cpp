/*
 * Hooks the sequence game into the player: clip behaviours go into one registry, the engine with
 * its table reader into the other.
 */
#include "games/sequence/register.h"

#include "games/sequence/sequence_clips.h"
#include "games/sequence/sequence_game.h"

namespace sequence {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  star_rounds::registerRightAnswer(behaviours);
  activities.addEngine<SequenceGame>(kKind, readTable);
}

}  // namespace sequence
