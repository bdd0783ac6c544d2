#pragma once
// The dodge-and-collect page's switches, score lines and clock, beside the
// run's clip kinds (dodge_clips.h); none takes params:
//
// dodge.soundSwitch (btn_sound_131): frame 1 sound on, frame 2 off; a click
//   (or `CLICK` called with none) turns it, fades the global volume and
//   stores the choice in the record "game".
// dodge.screenSwitch (btn_screen_132): toggles the stage's full screen.
// dodge.scoreLines (score_text_130): on its frame 1 compares the run's
//   `score` with the stored `max_score`, stores the better and shows both.
// dodge.clock (timer_mc_106): a picture `time_img` under a drawn mask;
//   `show_time` redraws it from the page's `t` and `all_time`.
#include "runtime/behaviour_registry.h"

namespace dodge {

inline constexpr const char* kSoundSwitch = "dodge.soundSwitch";
inline constexpr const char* kScreenSwitch = "dodge.screenSwitch";
inline constexpr const char* kScoreLines = "dodge.scoreLines";
inline constexpr const char* kClock = "dodge.clock";

void registerPanelClips(rt::BehaviourRegistry& registry);

}  // namespace dodge
