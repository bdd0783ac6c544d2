/*
 * Registers the pair clip kinds and ties the pair-matching engine and its table reader to the
 * activity name.
 */
#include "activities/pair_match/register.h"

#include "activities/pair_match/pair_match_activity.h"
#include "activities/pair_match/pair_match_clips.h"

namespace pair_match {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<PairMatchActivity>(kKind, readTable);
}

}  // namespace pair_match
