/*
 * Registers the kit's behaviours, then the runner's clip kinds, then the RunnerGame engine under
 * kKind with readTable for its table.
 */
#include "games/runner/register.h"

#include "games/runner/runner_clips.h"
#include "games/runner/runner_game.h"
#include "kit/clip_kinds.h"

namespace runner {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  kit::registerKit(behaviours);
  registerClips(behaviours);
  activities.addEngine<RunnerGame>(kKind, readTable);
}

}  // namespace runner
