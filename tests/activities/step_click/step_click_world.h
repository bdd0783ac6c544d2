#pragma once
// The page test host with the step-click kind registered (and the click-all
// kind, whose decoy clip L7P4 places), on the real pages L7P5 and L7P4.
#include <string>

#include "activities/click_all/register.h"
#include "activities/step_click/register.h"
#include "activities/step_click/step_click_activity.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "tests/player/page_world.h"

namespace stepclicktest {

class World : public playertest::World {
 public:
  explicit World(std::string dir = playertest::realContentDir()) : playertest::World(std::move(dir)) {
    step_click::registerKind(registry, activities, ctx);
    click_all::registerKind(registry, activities, ctx);
  }
  step_click::StepClickActivity* activity() const {
    return movie() ? player::activityOf<step_click::StepClickActivity>(*movie()) : nullptr;
  }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  bool resting(const std::string& path, int frame) const {
    rt::Clip* c = clip(path);
    return c && !c->isPlaying() && c->currentFrame() == frame;
  }
  // Opens the page and plays it to the frame, where it is expected to wait.
  bool openAt(const std::string& tag, int frame) { return open("U1/" + tag) && stepTo(frame); }
};

}  // namespace stepclicktest
