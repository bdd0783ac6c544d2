#pragma once
// The sequence game's clip kinds. Packages name them as a class's behaviour:
//
// sequence.round: a round clip holding the buttons. Frame 1 parks it; played
//   from frame 2 it shows Rose's presses and its buttons take no press; its
//   turn frame stops it, lights the child's turn and steps it on; each step
//   frame after it (one per press the child owes) stops it and gives the
//   buttons that step's actions: the expected button the next step (the
//   right answer at the last step), the others the wrong answer.
//   params: { "turn": 68, "expected": ["boton6", "boton2"],
//             "buttons": ["boton1", ..., "boton6"] }
// sequence.wrongAnswer: rests on frame 1; started from frame 2, at "at" it
//   stops and runs the page's repetir with the page's repeatMovie.
//   params: { "at": 60 }
#include "runtime/behaviour_registry.h"

namespace sequence {

inline constexpr const char* kRoundClip = "sequence.round";
inline constexpr const char* kWrongAnswer = "sequence.wrongAnswer";

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace sequence
