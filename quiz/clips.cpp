#include "quiz/clips.h"

#include <memory>

#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"

namespace quiz {

using nlohmann::json;

namespace {

std::string checkAnswerClip(const json& p) {
  if (!p.is_object()) return "must be an object";
  bool label = p.contains("label"), from = p.contains("labelFrom");
  if (label == from) return "give exactly one of label and labelFrom";
  if (label && !p["label"].is_string()) return "label must be a text";
  if (from && !p["labelFrom"].is_string()) return "labelFrom must name a field";
  if (auto w = p.find("write"); w != p.end()) {
    if (!w->is_object() || !w->contains("field") || !w->contains("value") || !(*w)["field"].is_string() ||
        !(*w)["value"].is_string())
      return "write must be { \"field\": text, \"value\": text }";
  }
  if (p.contains("stop") && !p["stop"].is_boolean()) return "stop must be true or false";
  if (p.contains("actAt") && (!p["actAt"].is_number_integer() || p["actAt"].get<int>() < 2))
    return "actAt must be a frame after the first";
  if (p.contains("playFrom") && !p["playFrom"].is_string()) return "playFrom must be a label";
  if (p.contains("playFrom") != p.contains("actAt")) return "playFrom and actAt go together";
  return {};
}

struct AnswerParams {
  std::string label, labelFrom, writeField, writeValue, playFrom;
  bool stop = false;
  int actAt = 0;
};

// What the touch does to the movie: write, then move its main timeline.
void act(rt::DisplayObject& self, const AnswerParams& a) {
  rt::Clip* main = self.root();
  if (!self.movie() || !main) return;
  if (!a.writeField.empty()) rt::setMovieField(self, a.writeField, a.writeValue);
  std::string label = a.label;
  if (!a.labelFrom.empty()) {
    label = rt::movieField(self, a.labelFrom);
    if (label.empty()) {
      rt::debugLine("presionado", "no label in " + a.labelFrom);
      return;
    }
  }
  main->gotoAndPlay(label);
}

void bindAnswerClip(rt::DisplayObject& object, rt::Movie&, const json& p) {
  auto a = std::make_shared<AnswerParams>();
  if (p.contains("label")) a->label = p["label"].get<std::string>();
  if (p.contains("labelFrom")) a->labelFrom = p["labelFrom"].get<std::string>();
  if (auto w = p.find("write"); w != p.end()) {
    a->writeField = (*w)["field"].get<std::string>();
    a->writeValue = (*w)["value"].get<std::string>();
  }
  a->stop = p.value("stop", false);
  a->actAt = p.value("actAt", 0);
  a->playFrom = p.value("playFrom", std::string());

  std::weak_ptr<rt::DisplayObject> weak = object.weak_from_this();
  auto presionado = [weak, a](rt::Event&) {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    if (a->actAt > 0) {
      if (rt::Clip* c = self->asClip()) c->gotoAndPlay(a->playFrom);
      return;
    }
    act(*self, *a);
  };
  // Wired when bound as well as on every entry into frame 1: a clip the movie
  // moves on before its first frame's script runs still answers.
  object.addEventListener(rt::EventType::Click, "presionado", presionado);
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  clip->addFrameScript(1, [weak, a, presionado] {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    if (a->stop) self->asClip()->stop();
    self->addEventListener(rt::EventType::Click, "presionado", presionado);
  });
  if (a->actAt > 0) {
    clip->addFrameScript(a->actAt, [weak, a] {
      auto self = weak.lock();
      if (!self || self->destroyed()) return;
      self->asClip()->stop();
      act(*self, *a);
    });
  }
}

std::string checkPromptClip(const json& p) {
  if (!p.is_object() || !p.contains("last") || !p["last"].is_number_integer() || p["last"].get<int>() < 2)
    return "needs \"last\": the frame that ends the spoken part";
  return {};
}

void bindPromptClip(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int last = p["last"].get<int>();
  std::weak_ptr<rt::DisplayObject> weak = object.weak_from_this();
  auto presionado = [weak](rt::Event&) {
    auto self = weak.lock();
    if (self && !self->destroyed()) self->asClip()->gotoAndPlay("in");
  };
  object.addEventListener(rt::EventType::Click, "presionado", presionado);
  clip->addFrameScript(1, [weak, presionado] {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    self->asClip()->stop();
    self->addEventListener(rt::EventType::Click, "presionado", presionado);
  });
  clip->addFrameScript(last, [weak] {
    auto self = weak.lock();
    if (self && !self->destroyed()) self->asClip()->gotoAndStop("normal");
  });
}

std::string checkStartChildAt(const json& p) {
  if (!p.is_object() || !p.contains("child") || !p["child"].is_string() || !p.contains("frame") ||
      !p["frame"].is_number_integer() || p["frame"].get<int>() < 2)
    return "needs \"child\" (a name) and \"frame\" (after the first)";
  return {};
}

void bindStartChildAt(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  std::string child = p["child"].get<std::string>();
  int frame = p["frame"].get<int>();
  std::weak_ptr<rt::DisplayObject> weak = object.weak_from_this();
  auto childClip = [weak, child]() -> rt::Clip* {
    auto self = weak.lock();
    if (!self || self->destroyed()) return nullptr;
    rt::DisplayObject* c = self->asClip()->getChildByName(child);
    return c ? c->asClip() : nullptr;
  };
  // The child is drawn at rest until the animation starts it; after that the
  // animation leaves it alone, also when it loops back to its first frame.
  auto started = std::make_shared<bool>(false);
  clip->addFrameScript(1, [childClip, started] {
    if (*started) return;
    if (rt::Clip* c = childClip()) c->stop();
  });
  clip->addFrameScript(frame, [childClip, started] {
    if (rt::Clip* c = childClip()) {
      *started = true;
      c->play();
    }
  });
}

}  // namespace

void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour("answerClip", bindAnswerClip, checkAnswerClip);
  registry.registerBehaviour("promptClip", bindPromptClip, checkPromptClip);
  registry.registerBehaviour("startChildAt", bindStartChildAt, checkStartChildAt);
}

}  // namespace quiz
