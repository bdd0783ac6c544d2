#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace pick_one {

inline constexpr const char* kKind = "pickOne";

// Registers the pick-one activity, named "pickOne" beside a page's row (its
// clips are the kit's shared kinds).
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace pick_one
