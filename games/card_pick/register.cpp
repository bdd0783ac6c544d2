/*
 * Puts the card pick game within a page's reach: clip kinds go to the behaviour registry, the
 * engine and its table reader to the activity registry.
 */
#include "games/card_pick/register.h"

#include "games/card_pick/card_pick_clips.h"
#include "games/card_pick/card_pick_game.h"

namespace card_pick {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  star_rounds::registerRightAnswer(behaviours);
  activities.addEngine<CardPickGame>(kKind, readTable);
}

}  // namespace card_pick
