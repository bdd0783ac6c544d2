/*
 * Lets an animation hold one child clip still until a chosen frame sets it playing. Two frame
 * scripts on the animation share a flag: frame 1 stops the child while the flag is down, and the
 * chosen frame raises it and plays the child.
 */
#include "quiz/clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"

namespace quiz {

using nlohmann::json;

namespace {

struct StartChildAt {
  std::string child;
  int frame = 0;
};

StartChildAt readStartChildAt(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"child", "frame"});
  StartChildAt s{r.requiredText(p, "child", ""), r.requiredInteger(p, "frame", "")};
  // Frame 1 holds the script that stops the child, so the start has to fall on a later frame.
  if (s.frame < 2) r.fail("frame", "must be a frame after the first");
  return s;
}

void bindStartChildAt(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  StartChildAt s = readStartChildAt(kit::paramsReader(), p);
  // The child is drawn at rest until the animation starts it; after that the
  // animation leaves it alone, also when it loops back to its first frame.
  auto started = std::make_shared<bool>(false);
  clip->addFrameScript(1, kit::guard(*clip, [child = s.child, started](rt::Clip& self) {
                         if (*started) return;
                         if (rt::Clip* c = kit::childClip(self, child)) c->stop();
                       }));
  // The flag goes up only when the child is found; if it is absent, frame 1 goes on trying to stop
  // it on later loops.
  clip->addFrameScript(s.frame, kit::guard(*clip, [child = s.child, started](rt::Clip& self) {
                         if (rt::Clip* c = kit::childClip(self, child)) {
                           *started = true;
                           c->play();
                         }
                       }));
}

}  // namespace

void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour("startChildAt", bindStartChildAt, kit::paramsCheck(readStartChildAt));
}

}  // namespace quiz
