/*
 * Binds the clips a click-all page places: objects, whose click reaches the activity and whose
 * animation opens and closes a mouth, and decoys, which only animate. Both read their params
 * through readParams, at the registered check and again when bound, so a clip is bound under the
 * same rules it was checked by.
 */
#include "activities/click_all/click_all_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "activities/click_all/click_all_activity.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/cue_sheet.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace click_all {

namespace {

using nlohmann::json;

struct ClipParams {
  int flag = 0;       // 0 for the decoy
  std::string mouth;  // the mouth the object's animation moves
  int last = 0;
};

// The object argument picks the keys allowed: an object needs flag, mouth and last, a decoy only
// last, leaving flag at 0 and mouth empty.
ClipParams readParams(const rt::TableReader& r, const json& p, bool object) {
  ClipParams out;
  if (object) {
    r.keys(p, "", {"flag", "mouth", "last"});
    out.flag = r.requiredInteger(p, "flag", "");
    // This is only the general upper limit; readTable compares the flags with the page's own count
    // of objects.
    if (out.flag < 1 || out.flag > kMostObjects)
      r.fail("flag", "must be an object's flag from 1 to " + std::to_string(kMostObjects));
    out.mouth = r.requiredText(p, "mouth", "");
  } else {
    r.keys(p, "", {"last"});
  }
  out.last = r.requiredInteger(p, "last", "");
  // Frame 2 opens the mouth, so the closing frame has to come later: 3 is the lowest value
  // accepted.
  if (out.last < 3) r.fail("last", "must be the frame that ends its animation, after the start frame");
  return out;
}

void bindObject(rt::DisplayObject& object, rt::Movie& movie, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  ClipParams params = readParams(kit::paramsReader(), p, true);
  rt::Movie* m = &movie;
  kit::clickOnRestFrame(*clip, 1, "presionado", [m, flag = params.flag](rt::Clip& self) {
    // The flag is set before the animation starts, so the last missing object plays the page on at
    // the click, not when its clip ends.
    if (ClickAllActivity* a = player::activityOf<ClickAllActivity>(*m)) a->presionado(flag);
    self.gotoAndPlay("in");
  });
  std::string mouth = params.mouth;
  // This frame does not stop the clip, which runs on to the last frame, where the mouth closes.
  clip->addFrameScript(2, kit::guard(*clip, [mouth](rt::Clip& self) { player::cueFrom(self, player::CueKind::MouthOpen, mouth); }));
  kit::onRestFrame(*clip, params.last, [mouth](rt::Clip& self) { player::cueFrom(self, player::CueKind::MouthClose, mouth); });
}

void bindDecoy(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  ClipParams params = readParams(kit::paramsReader(), p, false);
  kit::clickOnRestFrame(*clip, 1, "presionado", [](rt::Clip& self) { self.gotoAndPlay("in"); });
  kit::restOn(*clip, {params.last});
}

}  // namespace

void registerClips(rt::BehaviourRegistry& behaviours) {
  // The check needs only the faults readParams raises; its result is dropped.
  behaviours.registerBehaviour(kObjectClip, bindObject, kit::paramsCheck([](const rt::TableReader& r, const json& p) {
                                 readParams(r, p, true);
                               }));
  behaviours.registerBehaviour(kDecoyClip, bindDecoy, kit::paramsCheck([](const rt::TableReader& r, const json& p) {
                                 readParams(r, p, false);
                               }));
}

}  // namespace click_all
