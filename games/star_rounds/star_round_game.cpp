/*
 * Counts a star when the right-answer clip reaches its acting frame, shows the count on the meter
 * and sends the page on. The clip looks up the page's game at that moment and calls countStar,
 * which works on the count and the next label the game holds. A game without a count adds no star,
 * and one without a next label leaves the page where it stands.
 */
#include "games/star_rounds/star_round_game.h"

#include <memory>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"

namespace star_rounds {

StarRoundGame::StarRoundGame(const player::ActivitySite& site) : Engine(site) {}

void StarRoundGame::showStars(int stars) { star_rounds::showStars(main_, meter_, stars, rounds_); }

StarCountGame::StarCountGame(const player::ActivitySite& site) : StarRoundGame(site) {
  defineOperation("extrellas", [this](const std::string&) { extrellas(); });
}

void StarCountGame::startGame(std::vector<std::string> arrayLabels) {
  labels_.arrayLabels = std::move(arrayLabels);
  labels_.nextLabel.clear();
  suma_ = 0;
}

void StarCountGame::extrellas() {
  if (suma_) showStars(*suma_);
}

// starCounted runs before nextLabel is read, so an override can still change where the page goes.
// A count of 2 becomes 3 and puts the meter on frame 4.
void StarCountGame::countStar() {
  if (suma_) ++*suma_;
  extrellas();
  starCounted();
  if (labels_.nextLabel.empty()) {
    rt::debugLine("nextLabel", "empty: the page stays where it is");
    return;
  }
  main_.gotoAndPlay(labels_.nextLabel);
}

namespace {

int readAt(const rt::TableReader& r, const nlohmann::json& p) {
  r.keys(p, "", {"at"});
  int at = r.requiredInteger(p, "at", "");
  if (at < 3) r.fail("at", "must be a frame after the start frame");
  return at;
}

void bindRightAnswer(rt::DisplayObject& object, rt::Movie&, const nlohmann::json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int at = readAt(kit::paramsReader(), params);
  // Set before the range check, so a clip too short for its acting frame still rests on frame 1.
  kit::restOn(*clip, {1});
  if (at > clip->totalFrames()) {
    rt::debugLine(clip->className(), "the acting frame lies past the clip's last frame");
    return;
  }
  clip->addFrameScript(at, kit::guard(*clip, [](rt::Clip& self) {
    if (StarCountGame* game = player::activityOf<StarCountGame>(self)) game->countStar();
    else rt::debugLine(self.className(), "no star-counting game on the page");
  }));
}

}  // namespace

void registerRightAnswer(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kRightAnswer, bindRightAnswer, kit::paramsCheck(readAt));
}

}  // namespace star_rounds
