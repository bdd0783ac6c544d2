#pragma once
// The clip kinds the card memory game's page names (its activity is "cardPairs"):
//
// cardPairs.card { "keyField": "par1_a" }: frame 1 (face down) stops, sets the
//   stage cursor to "button" and wires presionado once; frame 2 (face up)
//   stops, copies carta and mipelicula and reports to validarCartas; frame 3
//   (matched) stops.
// cardPairs.flip: rests on 1; from "in" to 10, where it stops and turns its
//   card face up; from "out" to 15, then back to 1.
// cardPairs.delay: rests on 1; from "in" to 50, which ends a failed try.
// cardPairs.overlay: the kit's click blocker whose cover also sets the cursor to "auto".
#include "runtime/behaviour_registry.h"

namespace card_pairs {

inline constexpr const char* kCardClip = "cardPairs.card";
inline constexpr const char* kFlipClip = "cardPairs.flip";
inline constexpr const char* kDelayClip = "cardPairs.delay";
inline constexpr const char* kOverlayClip = "cardPairs.overlay";

// Registers the clip kinds above.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace card_pairs
