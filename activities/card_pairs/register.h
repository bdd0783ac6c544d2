#pragma once
// The card memory game's kind: its activity ("cardPairs") and the clip kinds
// its page names:
//
// cardPairs.card { "keyField": "par1_a" }: frame 1 (face down) stops, sets the
//   stage cursor to "button" and wires presionado once; frame 2 (face up)
//   stops, copies carta and mipelicula and reports to validarCartas; frame 3
//   (matched) stops.
// cardPairs.flip: rests on 1; from "in" to 10, where it stops and turns its
//   card face up; from "out" to 15, then back to 1.
// cardPairs.delay: rests on 1; from "in" to 50, which ends a failed try.
// cardPairs.overlay: the kit's click blocker whose cover also sets the cursor to "auto".
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace card_pairs {

inline constexpr const char* kCardClip = "cardPairs.card";
inline constexpr const char* kFlipClip = "cardPairs.flip";
inline constexpr const char* kDelayClip = "cardPairs.delay";
inline constexpr const char* kOverlayClip = "cardPairs.overlay";

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace card_pairs
