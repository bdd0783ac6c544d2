#pragma once
// The clip kinds step-click pages name (the activity itself is "stepClick").
//
// stepClick.number { "words": "numeros", "label": "uno", "end": 38 }: a number
//   button. Frame 1 rests and takes clicks (wired once for the button's
//   life); a click plays it on from where it stands. Frame 2 sends the page's
//   clip "words" to "label" and plays it (without both, frame 2 moves no
//   clip); "end" stops it and offers a step to the page.
// stepClick.companion { "holds": [1, 16, ...], "end": 342 }: stops on each
//   hold frame; at "end" it stops and plays the page on.
// stepClick.area {}: takes clicks from the start (wired once) and has no stop
//   of its own; each click is offered to the page as a counted click.
// stepClick.talk { "mouth": "randy.pico", "halt": 24, "stop": 29 }: plays as
//   soon as it is shown; frame 2 plays the mouth (a path from the page's main
//   timeline) on from where it stands, "halt" halts it where it stands, "stop"
//   stops the clip.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/behaviour_registry.h"
#include "runtime/table_reader.h"

namespace step_click {

inline constexpr const char* kNumberClip = "stepClick.number";
inline constexpr const char* kCompanionClip = "stepClick.companion";
inline constexpr const char* kAreaClip = "stepClick.area";
inline constexpr const char* kTalkClip = "stepClick.talk";

struct CompanionParams {
  std::vector<int> holds;  // ascending, from frame 1
  int end = 0;             // after the last hold
};
CompanionParams readCompanionParams(const rt::TableReader& r, const nlohmann::json& p);

// Registers the clip kinds above.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace step_click
