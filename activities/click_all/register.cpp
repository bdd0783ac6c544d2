/*
 * Registers the click-all clip behaviours and the activity they report to, with readTable as the
 * reader of its table.
 */
#include "activities/click_all/register.h"

#include "activities/click_all/click_all_activity.h"
#include "activities/click_all/click_all_clips.h"

namespace click_all {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<ClickAllActivity>(kKind, readTable);
}

}  // namespace click_all
