/*
 * Hooks the click hunt into the player: clip behaviours go into one registry, and a factory making
 * a fresh ClickHuntGame per site into the other.
 */
#include "games/clickhunt/register.h"

#include <memory>

#include "games/clickhunt/click_hunt_clips.h"
#include "games/clickhunt/click_hunt_game.h"

namespace clickhunt {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.add(kKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<ClickHuntGame>(site);
  });
}

}  // namespace clickhunt
