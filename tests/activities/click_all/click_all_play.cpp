// Click-all pages, a click a few frames after the other.
#include "tests/child/step_play.h"

namespace child {
namespace {

// Click-all: at its wait, every object once.
class ClickAllPlay : public StepPlay {
 public:
  explicit ClickAllPlay(const nlohmann::json& tables) : wait_(activityTable(tables).value("wait", 0)) {}

 private:
  bool wants(const Look& look) const override { return look.frame == wait_; }
  void plan(const Look& look, ScriptedChild&, std::deque<Step>& steps) override {
    for (rt::DisplayObject* o : allWithBehaviour(look.root, "clickAll.object")) steps.push_back(click(o));
  }
  int wait_;
};

}  // namespace

std::unique_ptr<Play> makeClickAllPlay(const nlohmann::json& tables) { return std::make_unique<ClickAllPlay>(tables); }

}  // namespace child
