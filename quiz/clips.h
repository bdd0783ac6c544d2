#pragma once
// The clips the child acts on in quizzes and activity pages.
//
// answerClip: a touchable option. Its touch may write one field of its movie's
// main timeline, then moves the main timeline to a label (given, or read from
// a field such as "nextBien") and plays it; at once, or, with "actAt", when
// the clip's own animation (started at "playFrom") reaches that frame.
//   params: { "label": "bien1" } | { "labelFrom": "nextMal" },
//           "write": { "field": "v_respuesta_usuario_1", "value": "Imagen 2" },
//           "stop": false, "playFrom": "in", "actAt": 27
// promptClip: speaks its prompt again when touched: rests on frame 1, plays
// from "in", and at its last spoken frame goes to "normal" and stops.
//   params: { "last": 31 }
// startChildAt: an animation whose child clip rests until one of the
// animation's own frames starts it; once started, the animation does nothing
// more to it.  params: { "child": "hora", "frame": 213 }
#include "runtime/package.h"

namespace quiz {

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace quiz
