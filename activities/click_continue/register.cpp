/*
 * Registers the continue clip alone; the activity registry and the context go unused.
 */
#include "activities/click_continue/register.h"

#include "activities/click_continue/click_continue_clips.h"

namespace click_continue {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry&, platform::Context&) {
  registerContinueClip(behaviours);
}

}  // namespace click_continue
