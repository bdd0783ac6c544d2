#pragma once
// The click-all kind: its activity ("clickAll") and the clip kinds its page
// names.
//
// clickAll.object { "flag": 3, "mouth": "fox_mc.cabeza.boca", "last": 37 }:
//   frame 1 rests and takes clicks (wired once, however often it is shown);
//   a click sets the page's flag, runs the check, then plays the clip from
//   "in". Frame 2 opens the mouth (a path from the page's main timeline), the
//   last frame closes it and stops: the clip rests there until clicked again.
// clickAll.decoy { "last": 37 }: clickable as an object, but a click only
//   plays it from "in"; it sets no flag, runs no check and moves no mouth.
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace click_all {

inline constexpr const char* kObjectClip = "clickAll.object";
inline constexpr const char* kDecoyClip = "clickAll.decoy";

void registerKind(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities, platform::Context& context);

}  // namespace click_all
