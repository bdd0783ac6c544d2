#pragma once
// The count-and-check kind's item clip (its activity is "countCheck").
//
// countCheck.item (no params): two frames, each stops; frame 1 (unmarked)
//   takes clicks (wired once, and kept on frame 2, so a marked item still
//   counts); a click adds one to the page's count and marks the item.
#include "runtime/behaviour_registry.h"

namespace count_check {

inline constexpr const char* kItemClip = "countCheck.item";

// Registers the clip kinds above.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace count_check
