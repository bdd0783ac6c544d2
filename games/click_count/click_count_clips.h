#pragma once
// The click-count game's clip kinds. Packages name them as a class's behaviour:
//
// clickCount.figure: the figure the child clicks. Frame 1 stops it and wires
//   its click ("presionado"), which stays for the clip's life: every click
//   sends it to "in" and plays it, starting the animation over. The frame of
//   "in" calls the page's counting operation by name; "back" sends the clip
//   back to frame 1, where it rests.
//   params: { "count": "cuentaClicP10", "back": 44 }
// clickCount.question: a question clip. Frames 1 to stop-1 bring it in; "stop"
//   stops it and, with "prompt", sends that child (the spoken question) to
//   frame 2 and plays it; "wrongEnd", the end of the wrong run (from "mal"),
//   sends the clip to frame 1 and plays it, so it asks again; "rightEnd", the
//   end of the right run (from "bien"), plays the page's timeline. Its options
//   are the kit's question options.
//   params: { "stop": 15, "wrongEnd": 51, "rightEnd": 75, "prompt": "p1" }
#include "runtime/behaviour_registry.h"

namespace click_count {

inline constexpr const char* kFigure = "clickCount.figure";
inline constexpr const char* kQuestion = "clickCount.question";

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace click_count
