/*
 * Turns a word clip's parameters into an optional rest on frame 1 and a last frame that closes the
 * mouth, with one reader serving both the registered check and the binding.
 */
#include "activities/listen_repeat/listen_repeat_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "activities/listen_repeat/listen_repeat_activity.h"
#include "kit/clip_helpers.h"
#include "kit/params.h"
#include "player/cue_sheet.h"
#include "runtime/clip.h"

namespace listen_repeat {

namespace {

using nlohmann::json;

struct WordParams {
  bool rests = false;
  int last = 0;
  std::string mouth;
};

WordParams readParams(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"rests", "last", "mouth"});
  WordParams out;
  out.rests = r.requiredBoolean(p, "rests", "");
  out.last = r.requiredInteger(p, "last", "");
  // Frame 1 is where a resting clip waits, so an end there would close the mouth before the word
  // is said.
  if (out.last < 2) r.fail("last", "must be the frame that ends the word, after the first");
  out.mouth = r.requiredText(p, "mouth", "");
  return out;
}

void bindWord(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  WordParams params = readParams(kit::paramsReader(), p);
  if (params.rests) kit::restOn(*clip, {1});
  // The action runs long after params has gone out of scope, so it holds its own copy of the mouth
  // path.
  kit::onRestFrame(*clip, params.last, [mouth = params.mouth](rt::Clip& self) {
    player::cueFrom(self, player::CueKind::MouthClose, mouth);
  });
}

}  // namespace

void registerClips(rt::BehaviourRegistry& behaviours) {
  // The values read here are dropped; the reading is done only for the refusals it can raise.
  behaviours.registerBehaviour(kWordClip, bindWord, kit::paramsCheck([](const rt::TableReader& r, const json& p) {
                                 readParams(r, p);
                               }));
}

}  // namespace listen_repeat
