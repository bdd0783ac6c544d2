// The dodge-and-collect page: on the start screen the child starts the run
// with the start button, then steers the hero up and down through the band
// between the obstacles' heights, taking bonuses, until the clock ends the run.
#include <cmath>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "runtime/stage.h"
#include "tests/child/scripted_child.h"

namespace child {
namespace {

class DodgePlay : public Play {
 public:
  explicit DodgePlay(const nlohmann::json& tables)
      : startScreen_(activityTable(tables).value("startScreen", 0)) {}

  void frame(const Look& look, ScriptedChild&) override {
    rt::DisplayObject* panel = look.root.getChildByName("mess_mc");
    if (!started_ && look.frame == startScreen_ && panel && panel->visible) {
      rt::Container* p = panel->asContainer();
      if (rt::DisplayObject* start = p ? p->getChildByName("btn_start") : nullptr) started_ = look.driver.click(start);
      return;
    }
    if (started_) {
      ++steered_;
      look.driver.stage().pointerMove(400, 390 + 12 * std::sin(static_cast<double>(steered_) / 20));
    }
  }

 private:
  int startScreen_;
  bool started_ = false;
  int steered_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeDodgePlay(const nlohmann::json& tables) { return std::make_unique<DodgePlay>(tables); }

}  // namespace child
