/*
 * Passes the caller's registries, services and context to each subsystem's registration, keeping
 * nothing itself.
 */
#include "app/register_all.h"

#include "player/register.h"
#include "quiz/quiz.h"

namespace app {

void registerAll(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                 shell::ShellServices& shellServices, platform::Context& context) {
  shell::registerShell(behaviours, shellServices);
  // Takes the address of the same activity registry that registerKinds is given afterwards.
  player::registerPlayer(behaviours, context, &activities);
  quiz::registerQuiz(behaviours, context);
  registerKinds(behaviours, activities, context);
}

}  // namespace app
