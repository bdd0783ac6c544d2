#include "player/register.h"

#include <memory>

#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace player {

using nlohmann::json;

namespace {

using WeakObj = std::weak_ptr<rt::DisplayObject>;

rt::Clip* live(const WeakObj& w) {
  auto o = w.lock();
  return o && !o->destroyed() ? o->asClip() : nullptr;
}

// The page popup: five frames, each stops; frame 4 (the connection error)
// wires its close button, which sends the popup back to frame 1.
void bindPopup(rt::DisplayObject& obj, rt::Movie&, const json&) {
  rt::Clip* clip = obj.asClip();
  if (!clip) return;
  WeakObj self = obj.weak_from_this();
  auto close = [self] {
    if (rt::Clip* c = live(self)) c->gotoAndStop(1);
  };
  clip->defineMethod("closePopup", [close](const std::string&) { close(); });
  for (int f = 1; f <= clip->totalFrames(); ++f) {
    clip->addFrameScript(f, [self, f, close] {
      rt::Clip* c = live(self);
      if (!c) return;
      c->stop();
      if (f != 4) return;
      rt::DisplayObject* btn = c->getChildByName("cerrar_btn");
      if (!btn) {
        rt::debugLine("popMensajes", "no cerrar_btn on frame 4");
        return;
      }
      btn->addEventListener(rt::EventType::Click, "closePopup", [close](rt::Event&) { close(); });
    });
  }
}

std::string checkRestFrames(const json& p) {
  if (!p.is_object()) return "must be an object";
  if (p.contains("frames")) {
    if (!p["frames"].is_array()) return "frames must be a list of frame numbers";
    for (const auto& f : p["frames"])
      if (!f.is_number_integer() || f.get<int>() < 1) return "frames must be a list of frame numbers";
  }
  return {};
}

// A clip that rests (stops) on the given frames, every frame when none are given.
void bindRestFrames(rt::DisplayObject& obj, rt::Movie&, const json& p) {
  rt::Clip* clip = obj.asClip();
  if (!clip) return;
  WeakObj self = obj.weak_from_this();
  std::vector<int> frames;
  if (p.contains("frames"))
    for (const auto& f : p["frames"]) frames.push_back(f.get<int>());
  else
    for (int f = 1; f <= clip->totalFrames(); ++f) frames.push_back(f);
  for (int f : frames) {
    if (f > clip->totalFrames()) continue;
    clip->addFrameScript(f, [self] {
      if (rt::Clip* c = live(self)) c->stop();
    });
  }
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
  WeakObj self = obj.weak_from_this();
  if (p.value("restOnFirst", true))
    clip->addFrameScript(1, [self] {
      if (rt::Clip* c = live(self)) c->stop();
    });
  int last = clip->totalFrames();
  if (last >= 3)
    clip->addFrameScript(last, [self] {
      if (rt::Clip* c = live(self); c && c->isPlaying()) c->gotoAndPlay(2);
    });
}

}  // namespace

void registerPlayer(rt::BehaviourRegistry& registry, platform::Context& ctx, const ActivityRegistry* activities) {
  platform::Context* context = &ctx;
  registry.registerEngine(kPageEngine, [context, activities](rt::Movie& movie, const json& tables) -> rt::EnginePtr {
    return std::make_shared<PagePlayer>(movie, tables, *context, activities);
  });
  registry.registerBehaviour(kPopupBehaviour, bindPopup);
  registry.registerBehaviour(kRestFramesBehaviour, bindRestFrames, checkRestFrames);
  registry.registerBehaviour(kMouthBehaviour, bindMouth, checkMouth);
}

}  // namespace player
