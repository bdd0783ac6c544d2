#pragma once
// The quizzes' own clip behaviours (the answer pictures and prompt clips are
// the kit's shared kinds "kit.answer" and "kit.prompt", kit/clip_kinds.h).
//
// startChildAt: an animation whose child clip rests until one of the
// animation's own frames starts it; once started, the animation does nothing
// more to it.  params: { "child": "hora", "frame": 213 }
#include "runtime/behaviour_registry.h"

namespace quiz {

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace quiz
