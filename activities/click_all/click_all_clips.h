#pragma once
// The clip kinds the click-all page names (its activity is "clickAll").
//
// clickAll.object { "flag": 3, "mouth": "fox_mc.cabeza.boca", "last": 37 }:
//   frame 1 rests and takes clicks (wired once, however often it is shown);
//   a click sets the page's flag, runs the check, then plays the clip from
//   "in". Frame 2 opens the mouth (a path from the page's main timeline), the
//   last frame closes it and stops: the clip rests there until clicked again.
// clickAll.decoy { "last": 37 }: clickable as an object, but a click only
//   plays it from "in"; it sets no flag, runs no check and moves no mouth.
#include "runtime/behaviour_registry.h"

namespace click_all {

inline constexpr const char* kObjectClip = "clickAll.object";
inline constexpr const char* kDecoyClip = "clickAll.decoy";

// Registers the clip kinds above.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace click_all
