#include <memory>

#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/debug.h"
#include "runtime/movie.h"

namespace kit {

namespace {

using nlohmann::json;

struct AnswerParams {
  std::string label, labelFrom, writeField, writeValue, playFrom;
  bool stop = false;
  int actAt = 0;
};

AnswerParams readAnswer(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"label", "labelFrom", "write", "stop", "playFrom", "actAt"});
  AnswerParams a;
  a.label = r.text(p, "label", "", {});
  a.labelFrom = r.text(p, "labelFrom", "", {});
  if (p.contains("label") == p.contains("labelFrom")) r.fail("label", "give exactly one of label and labelFrom");
  if (const json* w = r.optionalObject(p, "write", "")) {
    r.keys(*w, "write", {"field", "value"});
    a.writeField = r.requiredText(*w, "field", "write");
    a.writeValue = r.requiredText(*w, "value", "write");
  }
  a.stop = r.boolean(p, "stop", "", false);
  a.actAt = r.integer(p, "actAt", "", 0);
  a.playFrom = r.text(p, "playFrom", "", {});
  if (p.contains("actAt") && a.actAt < 2) r.fail("actAt", "must be a frame after the first");
  if (p.contains("playFrom") != p.contains("actAt")) r.fail("playFrom", "playFrom and actAt go together");
  return a;
}

// What the touch does to the movie: write, then move its main timeline.
void act(rt::Clip& self, const AnswerParams& a) {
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
  auto a = std::make_shared<const AnswerParams>(readAnswer(paramsReader(), p));
  auto presionado = guard(object, [a](rt::Clip& self) {
    if (a->actAt > 0) self.gotoAndPlay(a->playFrom);
    else act(self, *a);
  });
  // Wired when bound as well as on every entry into frame 1: a clip the movie
  // moves on before its first frame's script runs still answers.
  object.addEventListener(rt::EventType::Click, "presionado", presionado);
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  clip->addFrameScript(1, guard(*clip, [a, presionado](rt::Clip& self) {
                         if (a->stop) self.stop();
                         self.addEventListener(rt::EventType::Click, "presionado", presionado);
                       }));
  if (a->actAt > 0)
    onRestFrame(*clip, a->actAt, [a](rt::Clip& self) { act(self, *a); });
}

}  // namespace

void registerAnswerClip(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kAnswer, bindAnswerClip, paramsCheck(readAnswer));
}

}  // namespace kit
