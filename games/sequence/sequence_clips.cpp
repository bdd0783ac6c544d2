/*
 * Binds two kinds of clip to the page's sequence engine by putting scripts on their frames. The
 * handlers keep no game state: they look up the engine when they run, so on a page without one
 * they write a debug line and leave the game alone. A round clip empties its slots on frame 2,
 * hands over the turn on its turn frame and refills the slots on each step frame after that.
 */
#include "games/sequence/sequence_clips.h"

#include <algorithm>
#include <memory>

#include "games/sequence/sequence_game.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace sequence {

namespace {

using nlohmann::json;

struct RoundParams {
  int turn = 0;
  std::vector<std::string> expected, buttons;
};

// Refuses an empty list and empty names but not repeats, so a sequence may ask for the same button
// twice.
std::vector<std::string> names(const rt::TableReader& r, const json& p, const char* key) {
  const json& list = r.list(p, key, "");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get<std::string>().empty())
      r.fail(rt::TableReader::at(key, i), "must be a button's instance name");
    out.push_back(list[i].get<std::string>());
  }
  if (out.empty()) r.fail(key, "must name at least one button");
  return out;
}

RoundParams readRound(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"turn", "expected", "buttons"});
  RoundParams a;
  a.turn = r.requiredInteger(p, "turn", "");
  // Frame 1 rests and frame 2 empties the slots, so frame 3 is the earliest turn frame.
  if (a.turn < 3) r.fail("turn", "must follow the show, after frame 2");
  a.buttons = names(r, p, "buttons");
  a.expected = names(r, p, "expected");
  // An expected button missing from the list would leave a step with wrong answers only, and the
  // round could not be finished.
  for (std::size_t i = 0; i < a.expected.size(); ++i)
    if (std::find(a.buttons.begin(), a.buttons.end(), a.expected[i]) == a.buttons.end())
      r.fail(rt::TableReader::at("expected", i), "is none of the clip's buttons");
  return a;
}

int readWrong(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"at"});
  int at = r.requiredInteger(p, "at", "");
  if (at < 3) r.fail("at", "must be a frame after the start frame");
  return at;
}

SequenceGame* gameOf(rt::Clip& self) {
  SequenceGame* game = player::activityOf<SequenceGame>(self);
  if (!game) rt::debugLine(self.name.empty() ? self.className() : self.name, "no sequence game on the page");
  return game;
}

void wireButtons(rt::Clip& clip, const std::shared_ptr<const RoundParams>& p) {
  for (const std::string& b : p->buttons)
    kit::onChildClick(clip, b, "btn_press", [b](rt::Clip& self) {
      if (SequenceGame* game = gameOf(self)) game->press(self, b);
    });
}

void bindRound(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto p = std::make_shared<const RoundParams>(readRound(kit::paramsReader(), params));
  kit::restOn(*clip, {1});
  const int steps = static_cast<int>(p->expected.size());
  // The steps take the frames from turn + 1 to turn + steps: with turn 68 and two expected buttons
  // these are 69 and 70, so 70 frames are enough. A shorter clip keeps its rest on frame 1 and
  // gets no button handlers.
  if (p->turn + steps > clip->totalFrames()) {
    rt::debugLine(clip->className(), "its step frames lie past its last frame");
    return;
  }
  wireButtons(*clip, p);
  clip->addFrameScript(2, kit::guard(*clip, [](rt::Clip& self) {
    if (SequenceGame* game = gameOf(self)) game->clearSlots(self.name);
  }));
  // No slots are filled on this frame, so the handler steps on to turn + 1, whose script fills
  // them.
  kit::onRestFrame(*clip, p->turn, [](rt::Clip& self) {
    if (SequenceGame* game = gameOf(self)) game->childsTurn();
    self.nextFrame();
  });
  for (int k = 1; k <= steps; ++k)
    kit::onRestFrame(*clip, p->turn + k, [p, k](rt::Clip& self) {
      wireButtons(self, p);
      if (SequenceGame* game = gameOf(self)) game->fillSlots(self.name, k, p->expected, p->buttons);
    });
}

void bindWrongAnswer(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int at = readWrong(kit::paramsReader(), params);
  kit::restOn(*clip, {1});
  if (at > clip->totalFrames()) {
    rt::debugLine(clip->className(), "its acting frame lies past its last frame");
    return;
  }
  kit::onRestFrame(*clip, at, [](rt::Clip& self) {
    SequenceGame* game = gameOf(self);
    // repeatMovie has no value until a round has started; the clip then just stays stopped.
    if (!game || !game->repeatMovie()) return;
    rt::Clip* main = self.root();
    if (!main || !main->callMethod("repetir", *game->repeatMovie()))
      rt::debugLine(self.className(), "no operation repetir on the page");
  });
}

}  // namespace

// The check given with each kind wraps the same reader its binder uses, so both hold the
// parameters to one set of rules.
void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kRoundClip, bindRound, kit::paramsCheck(readRound));
  registry.registerBehaviour(kWrongAnswer, bindWrongAnswer, kit::paramsCheck(readWrong));
}

}  // namespace sequence
