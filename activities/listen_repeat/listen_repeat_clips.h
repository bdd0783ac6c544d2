#pragma once
// The listen-and-repeat kind's word clip (its activity is "listenRepeat").
//
// listenRepeat.word { "rests": true, "last": 21, "mouth": "cabeza.boca" }:
//   holds one spoken word from frame 2 on; with "rests" it waits on frame 1
//   until the page says the word again, otherwise it plays through once when
//   first shown. Its last frame stops it and closes the mouth (a path from the
//   page's main timeline).
// The try-again clip is the kit's feedback clip ({ "labelFrom": "pregunta",
// "via": "repite" }), the answers the kit's answer clips.
#include "runtime/behaviour_registry.h"

namespace listen_repeat {

inline constexpr const char* kWordClip = "listenRepeat.word";

// Registers the clip kinds above.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace listen_repeat
