#pragma once
// The quizzes' registration: the quiz player engine ("quiz") and the
// behaviours its packages name (startChildAt, quizPopup, quizRetryAnimation,
// and the kit's shared kinds).
#include "platform/host.h"
#include "runtime/package.h"

namespace quiz {

// The context must outlive every movie the registry binds.
void registerQuiz(rt::BehaviourRegistry& registry, platform::Context& ctx);

}  // namespace quiz
