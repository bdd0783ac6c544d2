#pragma once
// The star quiz's clip kinds. Packages name them as a class's behaviour:
//
// starQuiz.picture: an answer picture. Frame 1 stops it and starts its touch
//   listener ("presionado"), which stays for the clip's life; every touch
//   plays the answer animation from "in", starting it over. A right picture
//   raises its round's flag at "flagAt" (the page operation "flag") and rests
//   on "rest"; with "then" it runs that page operation after the flag. A
//   wrong picture rests on "rest" and plays the page's clip "replay" from
//   frame 2 there.
//   params: { "flag": "correcta1", "flagAt": 29, "rest": 35 }
//         | { "flag": "correcta10", "flagAt": 35, "rest": 35, "then": "mover10a" }
//         | { "rest": 65, "replay": "audioP1" }
// starQuiz.replay: a question spoken again by a head of its own. Frame 1
//   rests; frame 2 opens the mouth; "end" closes it and sends the clip back
//   to frame 1.
//   params: { "end": 25, "mouth": "cabeza.boca" }
#include "runtime/behaviour_registry.h"

namespace star_quiz {

inline constexpr const char* kPicture = "starQuiz.picture";
inline constexpr const char* kReplay = "starQuiz.replay";

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace star_quiz
