/*
 * Binds a clip whose click plays the page's main timeline, found as the root of the clip itself,
 * so no activity is involved.
 */
#include "activities/click_continue/click_continue_clips.h"

#include <nlohmann/json.hpp>

#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"

namespace click_continue {

namespace {

using nlohmann::json;

// The empty list of keys means the clip has no params of its own.
void readParams(const rt::TableReader& r, const json& p) { r.keys(p, "", {}); }

void bindContinueClip(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto presionado = kit::guard(*clip, [](rt::Clip& self) {
    if (rt::Clip* page = self.root()) page->play();
  });
  // The script only adds the listener and does not stop the clip, so its loop comes through here
  // again and again with the same handler.
  clip->addFrameScript(1, kit::guard(*clip, [presionado](rt::Clip& self) {
                         self.addEventListener(rt::EventType::Click, "presionado", presionado);
                       }));
}

}  // namespace

void registerContinueClip(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kContinueClip, bindContinueClip, kit::paramsCheck(readParams));
}

}  // namespace click_continue
