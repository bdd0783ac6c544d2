/*
 * Ties the drag-and-drop kind's name to a factory that reads and checks the table as it builds
 * each activity, and registers the shared clip kinds.
 */
#include "activities/drag/register.h"

#include <memory>

#include "activities/drag/drag_drop_activity.h"
#include "kit/clip_kinds.h"

namespace drag {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  activities.add(kDragKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<DragDropActivity>(site, readDragTable(site));
  });
  kit::registerKit(behaviours);
}

}  // namespace drag
