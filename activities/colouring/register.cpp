/*
 * Ties the "colouring" activity to its table reader and puts the page's clip behaviours, with the
 * kit's own, into the registry.
 */
#include "activities/colouring/register.h"

#include "activities/colouring/colouring_activity.h"
#include "activities/colouring/colouring_clips.h"
#include "kit/clip_kinds.h"

namespace colouring {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  activities.addEngine<ColouringActivity>(kKind, readTable);
  registerClips(behaviours);
  kit::registerKit(behaviours);
}

}  // namespace colouring
