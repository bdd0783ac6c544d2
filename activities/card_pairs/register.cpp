/*
 * Registers the memory game's clip behaviours and its activity, with readTable as the reader of
 * the activity's table.
 */
#include "activities/card_pairs/register.h"

#include "activities/card_pairs/card_pairs_activity.h"
#include "activities/card_pairs/card_pairs_clips.h"

namespace card_pairs {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<CardPairsActivity>(kKind, readTable);
}

}  // namespace card_pairs
