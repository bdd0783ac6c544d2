// The retry button the popups place is the kit's shared one.
#include "tests/quiz/quiz_fixture.h"

#include "kit/retry_button.h"

namespace quiztest {

void registerRetryButtonForTests(rt::BehaviourRegistry& registry) { kit::registerRetryButton(registry); }

}  // namespace quiztest
