/*
 * Binds the three clickable kinds to the page's pair activity. A click on frame 1 is handed to
 * that activity, and the clip plays from "in" only when the answer is true. Prompts and clouds
 * then come back to "normal" at their last frame, while a picture is moved to its matched look by
 * the activity. The same parameter reader serves the registered checks and the bindings.
 */
#include "activities/pair_match/pair_match_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "activities/pair_match/pair_match_activity.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace pair_match {

namespace {

using nlohmann::json;

struct ClipParams {
  int pair = 0;
  int last = 0;  // the frame that ends a word or a cloud; 0 for a picture
};

ClipParams readParams(const rt::TableReader& r, const json& p, bool withLast) {
  // A picture has no ending frame, so `last` is not among its keys and stays 0.
  if (withLast) r.keys(p, "", {"pair", "last"});
  else r.keys(p, "", {"pair"});
  ClipParams out;
  out.pair = r.requiredInteger(p, "pair", "");
  if (out.pair < 1 || out.pair > kMostPairs) r.fail("pair", "must be a pair from 1 to 10");
  if (withLast) {
    out.last = r.requiredInteger(p, "last", "");
    if (out.last < 2) r.fail("last", "must be the frame that ends its animation, after the first");
  }
  return out;
}

// Frame 1 stops the clip and wires presionado (once, however often frame 1 is
// entered); a click asks the page's activity whether it counts.
template <class Touch>
void wireOnFirstFrame(rt::Clip& clip, rt::Movie& movie, Touch touch) {
  // The click handler keeps this plain pointer, so the movie must outlive the wiring.
  rt::Movie* m = &movie;
  kit::clickOnRestFrame(clip, 1, "presionado", [m, touch](rt::Clip& self) {
    // The activity is looked up at each click, not at binding; when none is found the click does
    // nothing.
    PairMatchActivity* activity = player::activityOf<PairMatchActivity>(*m);
    // For a picture the answer is false, which matters when this very click makes the pair: the
    // activity has just sent the picture to frame 2, and playing "in" would undo that.
    if (activity && touch(*activity, self)) self.gotoAndPlay("in");
  });
}

void backToNormalAt(rt::Clip& clip, int last) {
  clip.addFrameScript(last, kit::guard(clip, [](rt::Clip& self) { self.gotoAndStop("normal"); }));
}

void bindPrompt(rt::DisplayObject& object, rt::Movie& movie, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  ClipParams params = readParams(kit::paramsReader(), p, true);
  wireOnFirstFrame(*clip, movie, [pair = params.pair](PairMatchActivity& a, rt::Clip& self) {
    return a.presionado(Side::Prompt, pair, &self);
  });
  backToNormalAt(*clip, params.last);
}

void bindPicture(rt::DisplayObject& object, rt::Movie& movie, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  ClipParams params = readParams(kit::paramsReader(), p, false);
  wireOnFirstFrame(*clip, movie, [pair = params.pair](PairMatchActivity& a, rt::Clip& self) {
    return a.presionado(Side::Picture, pair, &self);
  });
  // Frame 1 already stops through the click wiring, so only the matched frame is added.
  kit::restOn(*clip, {2});
}

void bindCloud(rt::DisplayObject& object, rt::Movie& movie, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  ClipParams params = readParams(kit::paramsReader(), p, true);
  // The cloud's own pair is not passed on: the slots alone decide which pair is made.
  wireOnFirstFrame(*clip, movie, [](PairMatchActivity& a, rt::Clip&) { return a.cloudPresionado(); });
  backToNormalAt(*clip, params.last);
}

}  // namespace

void registerClips(rt::BehaviourRegistry& behaviours) {
  auto withLast = kit::paramsCheck([](const rt::TableReader& r, const json& p) { readParams(r, p, true); });
  behaviours.registerBehaviour(kPromptClip, bindPrompt, withLast);
  behaviours.registerBehaviour(kCloudClip, bindCloud, withLast);
  behaviours.registerBehaviour(kPictureClip, bindPicture, kit::paramsCheck([](const rt::TableReader& r, const json& p) {
                                 readParams(r, p, false);
                               }));
}

}  // namespace pair_match
