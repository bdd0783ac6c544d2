/*
 * Registers the pick-one page engine under kKind, paired with readTable, which reads its table.
 */
#include "activities/pick_one/register.h"

#include "activities/pick_one/pick_one_activity.h"

namespace pick_one {

void registerKind(rt::BehaviourRegistry&, player::ActivityRegistry& activities, platform::Context&) {
  activities.addEngine<PickOneActivity>(kKind, readTable);
}

}  // namespace pick_one
