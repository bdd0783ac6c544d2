#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace drag {

inline constexpr const char* kKind = "dragDrop";

// Registers the drag-and-drop activity, named "dragDrop" beside a page's row,
// and the shared clip kinds its pages place.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                  platform::Context& context);

}  // namespace drag
