#include "player/register.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "kit/guard.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace player {

using nlohmann::json;

namespace {

// The page popup: five frames, each stops; frame 4 (the connection error)
// wires its close button, which sends the popup back to frame 1.
void bindPopup(rt::DisplayObject& obj, rt::Movie&, const json&) {
  rt::Clip* clip = obj.asClip();
  if (!clip) return;
  clip->defineMethod("closePopup", kit::guard(*clip, [](rt::Clip& self) { self.gotoAndStop(1); }));
  kit::restOnEveryFrame(*clip);
  kit::onRestFrame(*clip, 4, [](rt::Clip& self) {
    kit::onChildClick(self, "cerrar_btn", "closePopup", [](rt::Clip& popup) { popup.gotoAndStop(1); });
  });
}

std::string checkMouth(const json& p) {
  if (!p.is_object()) return "must be an object";
  if (p.contains("restOnFirst") && !p["restOnFirst"].is_boolean()) return "restOnFirst must be true or false";
  return {};
}

// A mouth: frame 1 closed (resting there unless told otherwise), frames 2 to
// the last the talking loop, which goes on until a cue closes it.
void bindMouth(rt::DisplayObject& obj, rt::Movie&, const json& p) {
  rt::Clip* clip = obj.asClip();
  if (!clip) return;
  if (p.value("restOnFirst", true)) kit::restOn(*clip, {1});
  int last = clip->totalFrames();
  if (last >= 3)
    clip->addFrameScript(last, kit::guard(*clip, [](rt::Clip& c) {
                           if (c.isPlaying()) c.gotoAndPlay(2);
                         }));
}

}  // namespace

void registerPlayer(rt::BehaviourRegistry& registry, platform::Context& ctx, const ActivityRegistry* activities) {
  platform::Context* context = &ctx;
  registry.registerEngine(kPageEngine, [context, activities](rt::Movie& movie, const json& tables) -> rt::EnginePtr {
    return std::make_shared<PagePlayer>(movie, tables, *context, activities);
  });
  kit::registerKit(registry);
  registry.registerBehaviour(kPopupBehaviour, bindPopup);
  registry.registerBehaviour(kMouthBehaviour, bindMouth, checkMouth);
}

}  // namespace player
