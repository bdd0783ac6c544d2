#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace pair_match {

// Registers the activity named "pairMatch" beside a page's row, and its clip kinds.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace pair_match
