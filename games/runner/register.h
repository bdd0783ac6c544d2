#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace runner {

// Registers the runner game, named "runner" beside a page's row, its clip kinds and the kit's.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace runner
