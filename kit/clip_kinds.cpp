#include "kit/clip_kinds.h"

#include <vector>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "kit/retry_button.h"

namespace kit {

namespace {

using nlohmann::json;

// Empty: every frame.
std::vector<int> readRestFrames(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"frames"});
  std::vector<int> frames;
  if (const json* list = r.optionalList(p, "frames", "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& f = (*list)[i];
      // The type is tested first, so the number is read only from an integer.
      if (!f.is_number_integer() || f.get<int>() < 1) r.fail(rt::TableReader::at("frames", i), "must be a frame number");
      frames.push_back(f.get<int>());
    }
  }
  return frames;
}

void bindRest(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // Null params and an empty list come to the same thing: the clip rests on every frame.
  std::vector<int> frames = p.is_null() ? std::vector<int>{} : readRestFrames(paramsReader(), p);
  if (frames.empty()) restOnEveryFrame(*clip);
  else restOn(*clip, frames);
}

struct PromptParams {
  int last = 0;
  std::string park;  // a label of the main timeline the page waits at once the prompt is spoken, or ""
};

PromptParams readPrompt(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"last", "park"});
  PromptParams out;
  out.last = r.requiredInteger(p, "last", "");
  // Frame 1 already holds the script that rests the clip and wires its click, so the spoken part
  // has to end later.
  if (out.last < 2) r.fail("last", "must be the frame that ends the spoken part, after the first");
  out.park = r.text(p, "park", "", {});
  // An absent park is fine, but an empty one is refused, because empty text stands for "no park"
  // when the prompt ends.
  if (p.contains("park") && out.park.empty()) r.fail("park", "must be a label");
  return out;
}

void bindPrompt(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  PromptParams params = readPrompt(paramsReader(), p);
  auto presionado = guard(object, [](rt::Clip& self) {
    // Touched on the very frame its prompt begins, it begins it again: a jump
    // to the frame it stands on would leave the sound as it is.
    if (self.frameOfLabel("in") == self.currentFrame()) self.gotoAndStop(1);
    self.gotoAndPlay("in");
  });
  object.addEventListener(rt::EventType::Click, "presionado", presionado);
  onRestFrame(*clip, 1, [presionado](rt::Clip& self) {
    self.addEventListener(rt::EventType::Click, "presionado", presionado);
  });
  clip->addFrameScript(params.last, guard(*clip, [park = params.park](rt::Clip& self) {
                         self.gotoAndStop("normal");
                         if (park.empty() || self.destroyed()) return;
                         // Wherever the page stands, it waits at the prompt's question again.
                         if (rt::Clip* main = self.root()) main->gotoAndStop(park);
                       }));
}

void bindClickBlocker(rt::DisplayObject& object, rt::Movie&, const json&) {
  if (rt::Clip* clip = object.asClip()) makeClickBlocker(*clip);
}

void bindStarMeter(rt::DisplayObject& object, rt::Movie&, const json&) {
  if (rt::Clip* clip = object.asClip()) restOnEveryFrame(*clip);
}

}  // namespace

// Visibility follows the frame, so a caller covers or uncovers the options just by sending the
// clip to frame 2 or 1.
void makeClickBlocker(rt::Clip& clip, std::function<void(rt::Clip&)> onCover) {
  // Hidden objects take no pointer: off, the options under it answer.
  onRestFrame(clip, 1, [](rt::Clip& self) { self.visible = false; });
  // onCover comes last, so it finds the clip stopped and visible, and may still send it elsewhere.
  onRestFrame(clip, 2, [onCover = std::move(onCover)](rt::Clip& self) {
    self.visible = true;
    if (onCover) onCover(self);
  });
  // On, a click on it ends here and reaches nothing under it.
  clip.addEventListener(rt::EventType::Click, "bloqueaBotones", [](rt::Event&) {});
  // Sets the state for the frame the clip stands on now, without waiting for a frame script to
  // run.
  clip.visible = clip.currentFrame() == 2;
}

void registerKit(rt::BehaviourRegistry& registry) {
  // Null is let through without reading, since bindRest takes it as every frame.
  registry.registerBehaviour(kRest, bindRest, paramsCheck([](const rt::TableReader& r, const json& p) {
                               if (!p.is_null()) readRestFrames(r, p);
                             }));
  registry.registerBehaviour(kPrompt, bindPrompt, paramsCheck(readPrompt));
  // These two binders ignore their params, so they are registered without a check.
  registry.registerBehaviour(kClickBlocker, bindClickBlocker);
  registry.registerBehaviour(kStarMeter, bindStarMeter);
  registerAnswerClip(registry);
  registerFeedbackClip(registry);
  registerQuestionOption(registry);
  registerRetryButton(registry);
}

}  // namespace kit
