#include "games/card_pick/register.h"

#include <memory>

#include "games/card_pick/card_pick_clips.h"
#include "games/card_pick/card_pick_game.h"

namespace card_pick {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  star_rounds::registerRightAnswer(behaviours);
  activities.add(kCardPickKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<CardPickGame>(site);
  });
}

}  // namespace card_pick
