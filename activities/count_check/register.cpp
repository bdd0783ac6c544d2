/*
 * Joins the "countCheck" activity to its table reader, so pages are built from checked tables, and
 * registers the item clip's behaviour.
 */
#include "activities/count_check/register.h"

#include "activities/count_check/count_check_activity.h"
#include "activities/count_check/count_check_clips.h"

namespace count_check {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<CountCheckActivity>(kKind, readTable);
}

}  // namespace count_check
