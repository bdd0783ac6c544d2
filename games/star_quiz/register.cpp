#include "games/star_quiz/register.h"

#include <memory>

#include "games/star_quiz/star_quiz_clips.h"
#include "games/star_quiz/star_quiz_game.h"

namespace star_quiz {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.add(kStarQuizKind, [](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<StarQuizGame>(site);
  });
}

}  // namespace star_quiz
