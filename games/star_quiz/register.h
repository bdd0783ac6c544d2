#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace star_quiz {

// Registers the star quiz, named "starQuiz" beside a page's row, and its clip kinds.
void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace star_quiz
