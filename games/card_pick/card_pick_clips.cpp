/*
 * Gives four kinds of clip their frame scripts and, for cards, a touch listener, so that together
 * they carry a round from the deal to the answer. A touched card turns the lock on and later
 * starts its feedback clip; the wrong-answer clip turns the lock off at its acting frame. The lock
 * itself lives in the page's CardPickGame, which is looked up at each use, so the clips keep no
 * shared state here.
 */
#include "games/card_pick/card_pick_clips.h"

#include <memory>

#include "games/card_pick/card_pick_game.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace card_pick {

namespace {

using nlohmann::json;

struct Acting {
  int at = 0;
  std::string feedback;  // a clip of the page started from frame 2 there, or ""
};

// One reader serves all four kinds, since they differ only in the name of the frame key and in
// whether a feedback clip is named.
Acting readActing(const rt::TableReader& r, const json& p, const char* frameKey, bool withFeedback) {
  if (withFeedback) r.keys(p, "", {frameKey, "feedback"});
  else r.keys(p, "", {frameKey});
  Acting a;
  a.at = r.requiredInteger(p, frameKey, "");
  // The engine starts the deal on frame 2, so the acting frame has to come later: 3 passes, 2
  // fails.
  if (a.at < 3) r.fail(frameKey, "must be a frame after the start frame");
  if (withFeedback) a.feedback = r.requiredText(p, "feedback", "");
  return a;
}

Acting readCard(const rt::TableReader& r, const json& p) { return readActing(r, p, "rest", true); }
Acting readWrong(const rt::TableReader& r, const json& p) { return readActing(r, p, "at", false); }
Acting readDeal(const rt::TableReader& r, const json& p) { return readActing(r, p, "end", false); }
Acting readSelfRight(const rt::TableReader& r, const json& p) { return readActing(r, p, "at", true); }

// The clip's acting frame, when it lies within its frames (a debug line otherwise).
bool within(rt::Clip& clip, int at) {
  // Checked while binding because the readers see only the params, not the clip's length: a clip
  // of 60 frames takes 60 and refuses 61.
  if (at <= clip.totalFrames()) return true;
  rt::debugLine(clip.className(), "its acting frame lies past its last frame");
  return false;
}

// The name is looked up when the acting frame plays, not when the clip is bound, so a wrong name
// shows up only then, as a debug line.
void startFeedback(rt::Clip& self, const std::string& name) {
  rt::Clip* main = self.root();
  rt::Clip* fb = main ? kit::childClip(*main, name) : nullptr;
  if (fb) fb->gotoAndPlay(2);
  else rt::debugLine(self.className(), "no clip " + name + " on the page");
}

void setLock(rt::Clip& self, bool on) {
  if (CardPickGame* game = player::activityOf<CardPickGame>(self)) game->setBloquearboton(on);
  else rt::debugLine(self.className(), "no card pick game on the page");
}

void bindCard(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // Shared because the frame script captures it and runs long after this function has returned.
  auto a = std::make_shared<const Acting>(readCard(kit::paramsReader(), params));
  auto presionado = kit::guard(*clip, [](rt::Clip& self) {
    CardPickGame* game = player::activityOf<CardPickGame>(self);
    // The lock is read at the moment of the touch. On a page without a card pick game the card
    // counts as unlocked and plays.
    if (game && game->bloquearboton()) return;
    self.gotoAndPlay("in");
  });
  kit::onRestFrame(*clip, 1, [presionado](rt::Clip& self) {
    self.addEventListener(rt::EventType::Click, "presionado", presionado);
  });
  clip->addFrameScript(2, kit::guard(*clip, [](rt::Clip& self) { setLock(self, true); }));
  // An acting frame past the end costs the card only its feedback: the listener and the lock
  // script are already bound by now.
  if (!within(*clip, a->at)) return;
  kit::onRestFrame(*clip, a->at, [a](rt::Clip& self) { startFeedback(self, a->feedback); });
}

void bindWrongAnswer(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  Acting a = readWrong(kit::paramsReader(), params);
  kit::restOn(*clip, {1});
  if (within(*clip, a.at)) kit::onRestFrame(*clip, a.at, [](rt::Clip& self) { setLock(self, false); });
}

void bindDeal(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  Acting a = readDeal(kit::paramsReader(), params);
  if (!within(*clip, a.at)) return;
  // With the page stopped on a deal wait frame of 30, this step brings it to 31, the word frame,
  // where the engine starts the speaker.
  kit::onRestFrame(*clip, a.at, [](rt::Clip& self) {
    if (rt::Clip* main = self.root()) main->nextFrame();
  });
}

void bindSelfRight(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto a = std::make_shared<const Acting>(readSelfRight(kit::paramsReader(), params));
  if (!within(*clip, a->at)) return;
  kit::onRestFrame(*clip, a->at, [a](rt::Clip& self) { startFeedback(self, a->feedback); });
}

}  // namespace

// Each kind is checked with the same reader its binder uses; change the two together, or the check
// and the binding will disagree.
void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kCard, bindCard, kit::paramsCheck(readCard));
  registry.registerBehaviour(kWrongAnswer, bindWrongAnswer, kit::paramsCheck(readWrong));
  registry.registerBehaviour(kDeal, bindDeal, kit::paramsCheck(readDeal));
  registry.registerBehaviour(kSelfRight, bindSelfRight, kit::paramsCheck(readSelfRight));
}

}  // namespace card_pick
