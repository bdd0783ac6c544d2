#pragma once
// The mouse chase's clip kinds. Packages name them as a class's behaviour:
//
// mouseChase.mouse: frame 1 rests (the mouse in its hole). Started from frame
//   2, it wires its click on frame "wire" (kept for the clip's life) and at
//   frame "next" starts one more mouse (the page's goNewRaton); after its last
//   frame it comes back to frame 1 and rests. A hit starts the page's clip
//   sonidoclic from frame 2, adds 1 to the page's suma and runs cuentaClic.
//   params: { "wire": 11, "next": 29 }
// mouseChase.rightOption: question K's right option. Frames 1 and 2 rest;
//   frame 1 takes its click: both options pKa and pKb show their answered
//   frame 2, the question's bloqueaBotones_mc covers them, and audioBien_mc,
//   audioClic_mc and estrellasBien_mc start from frame 2, in that order.
//   params: { "question": 3 }
// mouseChase.wrongOption: a wrong option, resting as the right one; its click
//   starts audioMal_mc, audioClic_mc and estrellasMal_mc from frame 2 and
//   changes nothing else.
// mouseChase.stars: the right answer's stars. Frame 1 rests; at frame "at"
//   they stop, take the page's nextClic, add 100 to its puntaje and send it
//   there, playing.
//   params: { "at": 50 }
#include "runtime/behaviour_registry.h"

namespace mouse_chase {

inline constexpr const char* kMouse = "mouseChase.mouse";
inline constexpr const char* kRightOption = "mouseChase.rightOption";
inline constexpr const char* kWrongOption = "mouseChase.wrongOption";
inline constexpr const char* kStars = "mouseChase.stars";

inline constexpr int kPointsPerAnswer = 100;

// The option clips of question K on the page's main timeline.
inline std::string optionName(int question, char which) { return "p" + std::to_string(question) + which; }

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace mouse_chase
