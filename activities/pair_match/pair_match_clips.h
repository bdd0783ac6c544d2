#pragma once
// The clip kinds pair-matching pages name (their activity is "pairMatch"),
// with the pair (and the last frame of a word or a cloud) as params:
//
// pairMatch.prompt  { "pair": 3, "last": 32 }: rests on frame 1, where it takes
//   clicks (wired once); a click that counts sends it to "in" to say its word;
//   its last frame sends it to "normal", stopped.
// pairMatch.picture { "pair": 3 }: frames 1 (open) and 2 (matched) each stop;
//   frame 1 takes clicks; only the pair rule sends it to 2.
// pairMatch.cloud   { "pair": 3, "last": 12 }: a cloud that takes clicks: rests
//   on frame 1, replays from "in", rests on "normal" at its last frame.
// A cloud that takes no click and the wrong-pair sound rest on their frames 1
// and last (kit.rest).
#include "runtime/behaviour_registry.h"

namespace pair_match {

inline constexpr const char* kPromptClip = "pairMatch.prompt";
inline constexpr const char* kPictureClip = "pairMatch.picture";
inline constexpr const char* kCloudClip = "pairMatch.cloud";

// Registers the clip kinds above.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace pair_match
