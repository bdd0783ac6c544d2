/*
 * Registers the clip kinds first, then the page engine under kKind with the function that reads
 * its table.
 */
#include "activities/step_click/register.h"

#include "activities/step_click/step_click_activity.h"
#include "activities/step_click/step_click_clips.h"

namespace step_click {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<StepClickActivity>(kKind, readTable);
}

}  // namespace step_click
