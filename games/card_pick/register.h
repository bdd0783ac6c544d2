#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace card_pick {

// Registers the card pick game, named "cardPick" beside a page's row, its clip
// kinds and the star-round games' shared right-answer clip.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace card_pick
