#include "activities/pick_one/register.h"

#include <memory>

#include "activities/pick_one/pick_one_activity.h"

namespace pick_one {

void registerKind(rt::BehaviourRegistry&, player::ActivityRegistry& activities, platform::Context&) {
  activities.add(kPickOneKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<PickOneActivity>(site);
  });
}

}  // namespace pick_one
