// The step-click pages: while the page waits in its run, a number button that
// rests (one at a time, each one's end a step), or the click area once the
// companion holds (each counted click a step).
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "tests/child/scripted_child.h"

namespace child {
namespace {

class StepClickPlay : public Play {
 public:
  explicit StepClickPlay(const nlohmann::json& tables) {
    const nlohmann::json& t = activityTable(tables);
    const nlohmann::json run = t.value("run", nlohmann::json::object());
    from_ = run.value("from", 0);
    to_ = run.value("to", -1);
    companion_ = t.value("companion", "");
  }

  void frame(const Look& look, ScriptedChild&) override {
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (look.playing || look.frame < from_ || look.frame > to_) return;
    if (!companion_.empty()) {
      rt::DisplayObject* o = look.root.find(companion_);
      rt::Clip* c = o ? o->asClip() : nullptr;
      if (!c || c->isPlaying()) return;
      for (rt::DisplayObject* area : withBehaviour(look.root, "stepClick.area"))
        if (shown(*area)) {
          look.driver.click(area);
          wait_ = 2;
          return;
        }
      return;
    }
    auto buttons = withBehaviour(look.root, "stepClick.number");
    for (rt::DisplayObject* b : buttons)
      if (b->asClip() && b->asClip()->isPlaying()) return;
    // A resting button first; a finished one is brought back to rest.
    for (int wanted : {1, 0}) {
      for (rt::DisplayObject* b : buttons) {
        rt::Clip* c = b->asClip();
        if (!c || !shown(*b) || (wanted == 1) != (c->currentFrame() == 1)) continue;
        look.driver.click(b);
        wait_ = 2;
        return;
      }
    }
  }

 private:
  int from_ = 0, to_ = -1, wait_ = 0;
  std::string companion_;
};

}  // namespace

std::unique_ptr<Play> makeStepClickPlay(const nlohmann::json& tables) { return std::make_unique<StepClickPlay>(tables); }

}  // namespace child
