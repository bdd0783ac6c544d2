/*
 * Moves the page through its run by deciding whether a click or a clip's offered step counts.
 * countedClick tests first and moves the clips afterwards, going through step so that both ways in
 * share the same run-frame test.
 */
#include "activities/step_click/step_click_activity.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "activities/step_click/step_click_clips.h"
#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/symbol.h"

namespace step_click {

void StepClickActivity::frame(int frame) {
  if (std::find(table_.playOn.begin(), table_.playOn.end(), frame) != table_.playOn.end()) main_.play();
}

bool StepClickActivity::onRunFrame() const {
  const int f = main_.currentFrame();
  return f >= table_.from && f <= table_.to;
}

bool StepClickActivity::step() {
  // A page already left is not moved either.
  if (!onRunFrame() || page_.left()) return false;
  main_.nextFrame();
  return true;
}

rt::Clip* StepClickActivity::clip(const std::string& name) const {
  return kit::clipOrSay(main_, name, "stepClick");
}

bool StepClickActivity::companionHolding() const {
  if (!table_.companion) return false;
  rt::Clip* c = clip(table_.companion->clip);
  if (!c || c->isPlaying()) return false;
  const auto& holds = table_.companion->holds;
  return std::find(holds.begin(), holds.end(), c->currentFrame()) != holds.end();
}

bool StepClickActivity::countedClick() {
  if (!table_.companion || !onRunFrame() || !companionHolding()) return false;
  // companionHolding has just found this clip, so it needs no null test; once it plays, further
  // clicks are dropped until it stops on a hold again.
  clip(table_.companion->clip)->play();
  step();
  if (rt::Clip* f = clip(table_.companion->follower)) f->play();
  return true;
}

}  // namespace step_click
