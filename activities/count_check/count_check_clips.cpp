/*
 * Wires an item so that its click reports to the page's activity through `countItem` and then
 * shows the marked frame.
 */
#include "activities/count_check/count_check_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "activities/count_check/count_check_activity.h"
#include "kit/clip_helpers.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace count_check {

namespace {

void bindItem(rt::DisplayObject& object, rt::Movie& movie, const nlohmann::json&) {
  rt::Clip* clip = object.asClip();
  // An object that is not a clip has no frames to mark and stays unwired.
  if (!clip) return;
  rt::Movie* m = &movie;
  kit::clickOnRestFrame(*clip, 1, "presionado", [m](rt::Clip& self) {
    // The activity is looked up at the click, not at binding; if none is found the item is still
    // marked, with nothing counted.
    if (CountCheckActivity* a = player::activityOf<CountCheckActivity>(*m)) a->countItem();
    self.gotoAndStop(2);
  });
  kit::restOn(*clip, {2});
}

}  // namespace

void registerClips(rt::BehaviourRegistry& behaviours) {
  behaviours.registerBehaviour(kItemClip, bindItem, kit::paramsCheck([](const rt::TableReader& r, const nlohmann::json& p) {
                                 r.keys(p, "", {});
                               }));
}

}  // namespace count_check
