#include "games/sequence/register.h"

#include <memory>

#include "games/sequence/sequence_clips.h"
#include "games/sequence/sequence_game.h"

namespace sequence {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  star_rounds::registerRightAnswer(behaviours);
  activities.add(kSequenceKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<SequenceGame>(site);
  });
}

}  // namespace sequence
