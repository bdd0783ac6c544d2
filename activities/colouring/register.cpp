/*
 * Makes a colouring page's activity from the table its site carries, and registers the kit's
 * behaviours along with the colouring ones so both can be bound.
 */
#include "activities/colouring/register.h"

#include <memory>

#include "activities/colouring/colouring.h"
#include "kit/clip_kinds.h"

namespace colouring {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  activities.add(kColouringKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<ColouringActivity>(site, readPageTable(site));
  });
  registerClips(behaviours);
  kit::registerKit(behaviours);
}

}  // namespace colouring
