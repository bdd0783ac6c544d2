#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace colouring {

// Registers the colouring activity ("colouring" beside a page's row) and the
// behaviours of its drawings and its check clip.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                  platform::Context& context);

}  // namespace colouring
