/*
 * Makes a clip an answer option: a click sends its parent clip to play from the label given in the
 * params. readOption runs both as the load-time check and again in the binder, so both hold the
 * params to the same rules. The value of rollOverEnd then picks one of two wirings, a plain click
 * or a click with a roll-over animation that ends by returning to frame 1.
 */
#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace kit {

namespace {

using nlohmann::json;

struct OptionParams {
  std::string label;
  int rollOverEnd = 0;  // 0: no roll-over animation, the option never rests
};

OptionParams readOption(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"label", "rollOverEnd"});
  OptionParams o;
  o.label = r.requiredText(p, "label", "");
  if (o.label.empty()) r.fail("label", "must name the question clip's label the option answers with");
  o.rollOverEnd = r.integer(p, "rollOverEnd", "", 0);
  // An absent field reads as 0 and passes, while a written 0 or 1 is refused, so 2 is the smallest
  // end a table can give.
  if (p.contains("rollOverEnd") && o.rollOverEnd < 2) r.fail("rollOverEnd", "must be a frame after the rest frame");
  return o;
}

std::string nameOf(const rt::Clip& clip) { return clip.name.empty() ? clip.className() : clip.name; }

void bindOption(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  const OptionParams p = readOption(paramsReader(), params);
  // The option answers its own question clip, whatever the page around it shows.
  auto answer = [label = p.label](rt::Clip& self) {
    // No parent and a parent that is no clip both give null here, and the click then only leaves a
    // debug line.
    rt::Clip* question = self.parent() ? self.parent()->asClip() : nullptr;
    if (question) question->gotoAndPlay(label);
    else rt::debugLine(nameOf(self), "an option outside a question clip answers nothing");
  };
  if (p.rollOverEnd == 0) {
    auto presionado = guard(*clip, answer);
    clip->addEventListener(rt::EventType::Click, "presionado", presionado);
    clip->addFrameScript(1, guard(*clip, [presionado](rt::Clip& self) {
                           self.addEventListener(rt::EventType::Click, "presionado", presionado);
                         }));
    return;
  }
  auto over = clip->frameOfLabel("over");
  // A mismatch is only reported and the wiring below goes on. With an end of 12 the clip needs at
  // least 12 frames and "over" must lie on frames 2 to 12.
  if (p.rollOverEnd > clip->totalFrames() || !over || *over < 2 || *over > p.rollOverEnd)
    rt::debugLine(nameOf(*clip), "a roll-over option needs its label over after frame 1 and its end within its frames");
  // Never removed: a click answers on every frame of the roll-over, and the
  // pointer coming onto the option again starts the roll-over over.
  auto btnPress = guard(*clip, answer);
  auto btnSobre = guard(*clip, [](rt::Clip& self) { self.gotoAndPlay("over"); });
  auto wire = [btnPress, btnSobre](rt::Clip& self) {
    self.addEventListener(rt::EventType::Click, "btn_press", btnPress);
    self.addEventListener(rt::EventType::RollOver, "btn_sobre", btnSobre);
  };
  wire(*clip);
  onRestFrame(*clip, 1, wire);
  // An end beyond the last frame gets no script.
  if (p.rollOverEnd <= clip->totalFrames())
    clip->addFrameScript(p.rollOverEnd, guard(*clip, [](rt::Clip& self) { self.gotoAndStop(1); }));
}

}  // namespace

void registerQuestionOption(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kQuestionOption, bindOption, paramsCheck(readOption));
}

}  // namespace kit
