/*
 * Ties the drag-and-drop engine and its table reader to one activity name and adds the kit's clip
 * kinds.
 */
#include "activities/drag/register.h"

#include "activities/drag/drag_activity.h"
#include "kit/clip_kinds.h"

namespace drag {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  activities.addEngine<DragDropActivity>(kKind, readTable);
  kit::registerKit(behaviours);
}

}  // namespace drag
