/*
 * Registers the word clip kind and ties the listen-and-repeat engine and its table reader to the
 * activity name.
 */
#include "activities/listen_repeat/register.h"

#include "activities/listen_repeat/listen_repeat_activity.h"
#include "activities/listen_repeat/listen_repeat_clips.h"

namespace listen_repeat {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<ListenRepeatActivity>(kKind, readTable);
}

}  // namespace listen_repeat
