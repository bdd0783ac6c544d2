#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace click_continue {

// Registers the continue clip the click-to-continue pages place; the pages
// host no activity of their own (their waits are Wait cues of their sheets).
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace click_continue
