#pragma once
// The click hunt's clip kinds. Packages name them as a class's behaviour:
//
// clickHunt.character: a character the child clicks. Its click (wired on
//   frame 1, kept for the clip's life) sends it to its label "in" and plays
//   it, starting a reaction over; the "in" frame adds 1 to the page's
//   correcta. At rest it stops on frame 1, or with "loopEnd" loops: that frame
//   goes to frame 1 and plays. At "end" the reaction goes to frame 1 and
//   plays (back to its rest), or with "endStops" stops there (its end pose).
//   params: { "end": 110 } | { "loopEnd": 82, "end": 111 } | { "end": 64, "endStops": true }
// clickHunt.question: question N's clip. Frame "stop" stops (the question
//   put, waiting for an option); frame "back", the end of the wrong run, goes
//   to frame 1 and plays (the question put again); frame "end", the end of
//   the right run, sets the page's preguntaN to 1, runs its
//   comprobarVariablesN and sends the page to its nextLabel, playing. Its
//   options are the kit's question options (kit.questionOption).
//   params: { "question": 1, "stop": 15, "back": 38, "end": 62 }
#include "runtime/behaviour_registry.h"

namespace click_hunt {

inline constexpr const char* kCharacter = "clickHunt.character";
inline constexpr const char* kQuestion = "clickHunt.question";

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace click_hunt
