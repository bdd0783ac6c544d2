#pragma once
// The continue clip of the click-to-continue pages: a clip whose own timeline
// loops freely (none of its frames stops it). Each pass through its frame 1
// binds a click anywhere on it to `presionado`, once however often it passes;
// `presionado` plays the page's main timeline on from the frame where it
// stands, whichever frame that is: a wait goes on, a playing page is left as
// it plays, a paused page moves only once play restores the frame rate.
//
// Packages name it as a class's behaviour ("clickContinue.continueClip"),
// without params; the pages' waits are Wait cues of their cue sheets.
#include "runtime/behaviour_registry.h"

namespace click_continue {

inline constexpr const char* kContinueClip = "clickContinue.continueClip";

void registerContinueClip(rt::BehaviourRegistry& registry);

}  // namespace click_continue
