#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace sequence {

// Registers the sequence game, named "sequence" beside a page's row, its clip
// kinds and the star-round games' shared right-answer clip.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace sequence
