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

struct FeedbackParams {
  std::string label, labelFrom;
  std::string via;  // an operation of the page the jump goes through (it decides)
  int last = 0;  // 0: the clip's last frame
};

FeedbackParams readFeedback(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"label", "labelFrom", "last", "via"});
  FeedbackParams f;
  f.via = r.text(p, "via", "", {});
  f.label = r.text(p, "label", "", {});
  f.labelFrom = r.text(p, "labelFrom", "", {});
  if (p.contains("label") == p.contains("labelFrom")) r.fail("label", "give exactly one of label and labelFrom");
  f.last = r.integer(p, "last", "", 0);
  if (p.contains("last") && f.last < 3) r.fail("last", "must be a frame after the start frame");
  return f;
}

// Where the ended feedback sends its movie: read when it ends, so that a
// field written while it played counts.
void act(rt::Clip& self, const FeedbackParams& f) {
  rt::Clip* main = self.root();
  if (!self.movie() || !main) return;
  std::string label = f.label;
  if (!f.labelFrom.empty()) {
    label = rt::movieField(self, f.labelFrom);
    rt::debugLine(f.labelFrom, label);
  }
  if (!f.via.empty()) {
    if (!main->callMethod(f.via, label)) rt::debugLine(self.name, "no operation " + f.via + " on the page");
    return;
  }
  if (label.empty()) return;  // nowhere to go: the page stays where it is
  main->gotoAndPlay(label);
}

void bindFeedbackClip(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto f = std::make_shared<const FeedbackParams>(readFeedback(paramsReader(), p));
  int start = startFrame(*clip);
  int last = f->last ? f->last : clip->totalFrames();
  if (last <= start || last > clip->totalFrames()) {
    rt::debugLine(object.name, "a feedback clip needs a last frame after its start, within its frames");
    restOn(*clip, {1});
    return;
  }
  // Armed by every start however it comes (startClip, another clip's jump),
  // spent by the one end it leads to: a feedback started over acts once.
  auto armed = std::make_shared<bool>(false);
  onRestFrame(*clip, 1, [armed](rt::Clip&) { *armed = false; });
  clip->addFrameScript(start, [armed] { *armed = true; });
  onRestFrame(*clip, last, [f, armed](rt::Clip& self) {
    if (!*armed) return;
    *armed = false;
    act(self, *f);
  });
  clip->defineMethod(kStartMethod, guard(*clip, [](rt::Clip& self) { startClip(self); }));
}

}  // namespace

void registerFeedbackClip(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kFeedback, bindFeedbackClip, paramsCheck(readFeedback));
}

}  // namespace kit
