#pragma once
// The step-click activity: part of the way through its scene the page enters
// a step run, a block of run frames each of which waits (the cue sheet's Wait
// and close). From then on the page moves one frame per step: a step is the
// page's nextFrame while it stands on a run frame, and is dropped at any
// other moment, so the page is never stopped mid-scene by a step nor stepped
// past the frame after its run. There is no right or wrong.
//
//   "activity": "stepClick", "activityTable": {
//     "run": { "from": 279, "to": 287 },
//     "playOn": [288],                      // frames whose showing plays the page on
//     "companion": "ammy", "follower": "boton"   // a page driven by counted clicks
//   }
//
// "playOn" is the run data that plays the page's own timeline on, which no cue
// kind does. With a companion (a clip of kind stepClick.companion, whose hold
// frames its params give) a click on the page's click area counts only on a
// run frame while the companion stands stopped on a hold frame: the companion
// plays into its next segment, the page steps, the follower plays on.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "activities/step_click/step_click_table.h"
#include "player/activity.h"

namespace step_click {

inline constexpr const char* kKind = "stepClick";

class StepClickActivity : public player::TableEngine<StepClickTable> {
 public:
  using TableEngine::TableEngine;

  void frame(int frame) override;

  // Whether the page stands on a run frame now.
  bool onRunFrame() const;
  // A step: the page's nextFrame when it stands on a run frame; false when dropped.
  bool step();
  // Whether the companion stands stopped on one of its hold frames.
  bool companionHolding() const;
  // A click on the click area: counted (companion on, page stepped, follower
  // on) only on a run frame with the companion holding; false when it counts for nothing.
  bool countedClick();

 private:
  rt::Clip* clip(const std::string& name) const;

};

}  // namespace step_click
