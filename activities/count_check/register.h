#pragma once
// The count-and-check kind: its activity ("countCheck") and its item clip.
//
// countCheck.item (no params): two frames, each stops; frame 1 (unmarked)
//   takes clicks (wired once, and kept on frame 2, so a marked item still
//   counts); a click adds one to the page's count and marks the item.
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace count_check {

inline constexpr const char* kItemClip = "countCheck.item";

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace count_check
