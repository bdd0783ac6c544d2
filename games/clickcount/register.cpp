/*
 * Hooks the game into the player: the clip behaviours go into one registry, and a factory building
 * a new ClickCountGame per site into the other.
 */
#include "games/clickcount/register.h"

#include <memory>

#include "games/clickcount/click_count_clips.h"
#include "games/clickcount/click_count_game.h"

namespace clickcount {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.add(kKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<ClickCountGame>(site);
  });
}

}  // namespace clickcount
