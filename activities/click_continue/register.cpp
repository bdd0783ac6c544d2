/*
 * Registers the continue clip for its pages and leaves the activity registry and context unused.
 */
#include "activities/click_continue/register.h"

#include "activities/click_continue/continue_clip.h"

namespace clickcontinue {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry&, platform::Context&) {
  registerContinueClip(behaviours);
}

}  // namespace clickcontinue
