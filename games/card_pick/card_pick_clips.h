#pragma once
// The card pick game's clip kinds. Packages name them as a class's behaviour:
//
// cardPick.card: a card. Frame 1 stops it and starts its touch listener
//   ("presionado"); a touch while the page's card lock is off plays it from
//   "in"; its frame 2 turns the lock on. At "rest" it stops and plays the
//   page's clip "feedback" from frame 2; it keeps listening.
//   params: { "rest": 35, "feedback": "respuestaMal" }
// cardPick.wrongAnswer: rests on frame 1; started from frame 2, at "at" it
//   stops and turns the card lock off.   params: { "at": 60 }
// cardPick.deal: plays as soon as it is shown; at "end" it stops and steps the
//   page's timeline one frame on.   params: { "end": 100 }
// cardPick.selfRight: plays from frame 1 as soon as it is shown; at "at" it
//   stops and plays the page's clip "feedback" from frame 2, as a right card does.
//   params: { "at": 62, "feedback": "respuestaBien" }
#include "runtime/behaviour_registry.h"

namespace card_pick {

inline constexpr const char* kCard = "cardPick.card";
inline constexpr const char* kWrongAnswer = "cardPick.wrongAnswer";
inline constexpr const char* kDeal = "cardPick.deal";
inline constexpr const char* kSelfRight = "cardPick.selfRight";

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace card_pick
