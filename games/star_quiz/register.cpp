/*
 * Adds the star quiz to the player: clip behaviours to one registry, engine and table reader to
 * the other.
 */
#include "games/star_quiz/register.h"

#include "games/star_quiz/star_quiz_clips.h"
#include "games/star_quiz/star_quiz_game.h"

namespace star_quiz {

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context&) {
  registerClips(behaviours);
  activities.addEngine<StarQuizGame>(kKind, readTable);
}

}  // namespace star_quiz
