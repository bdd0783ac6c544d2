/*
 * Runs the registration function of the shell, the player, the quiz and then each activity and
 * game kind, passing the same shared registries and context down the line. It builds no objects
 * itself and returns no status.
 */
#include "app/register_all.h"

#include "activities/card_pairs/register.h"
#include "activities/click_all/register.h"
#include "activities/click_continue/register.h"
#include "activities/count_check/register.h"
#include "activities/colouring/register.h"
#include "activities/drag/register.h"
#include "activities/listen_repeat/register.h"
#include "activities/pair_match/register.h"
#include "activities/pick_one/register.h"
#include "activities/step_click/register.h"
#include "games/card_pick/register.h"
#include "games/clickhunt/register.h"
#include "games/runner/register.h"
#include "games/dodge/register.h"
#include "games/mousechase/register.h"
#include "games/sequence/register.h"
#include "games/clickcount/register.h"
#include "games/star_quiz/register.h"
#include "player/register.h"
#include "quiz/quiz.h"

namespace app {

void registerAll(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                 shell::ShellServices& shellServices, platform::Context& context) {
  // The placeholder shell steps in only if no engine named "shell" is registered, so where both
  // are used its call must come after this one.
  shell::registerShell(behaviours, shellServices);
  // The player takes the address of the activity registry before the kinds below are handed it, so
  // it must not be swapped for another object in between.
  player::registerPlayer(behaviours, context, &activities);
  quiz::registerQuiz(behaviours, context);
  // Activity and game kinds, one line each: <kind>::registerKind(behaviours, activities, context);
  pickone::registerKind(behaviours, activities, context);
  // Some namespaces drop the underscore of their folder, as here for click_continue, while others
  // such as pair_match keep it.
  clickcontinue::registerKind(behaviours, activities, context);
  pair_match::registerKind(behaviours, activities, context);
  drag::registerKind(behaviours, activities, context);
  starquiz::registerKind(behaviours, activities, context);
  card_pairs::registerKind(behaviours, activities, context);
  click_all::registerKind(behaviours, activities, context);
  count_check::registerKind(behaviours, activities, context);
  colouring::registerKind(behaviours, activities, context);
  cardpick::registerKind(behaviours, activities, context);
  listen_repeat::registerKind(behaviours, activities, context);
  runner::registerKind(behaviours, activities, context);
  dodge::registerKind(behaviours, activities, context);
  mousechase::registerKind(behaviours, activities, context);
  sequence::registerKind(behaviours, activities, context);
  step_click::registerKind(behaviours, activities, context);
  clickcount::registerKind(behaviours, activities, context);
  // An included kind without its call here still compiles, since nothing checks this list against
  // the includes.
  clickhunt::registerKind(behaviours, activities, context);
}

}  // namespace app
