#pragma once
// The dodge-and-collect page's clip kinds. Packages name them as a class's
// behaviour; none takes params (their frames are the classes' own):
//
// dodge.body (hero_all_103): rests on 1, 21 and 30; its frame 20 moves the
//   page's lives clip one frame on. "choque" must lie before 20 (the crash
//   plays into it), "fast" after 21 (the boost stops on 30 without passing it).
// dodge.hitBox (hit_104): hides itself on frame 1; hit tests still count it.
// dodge.lives (life_mc_108): rests on every frame; entering frame 6 calls the
//   game's END, then show_info with "Game over".
// dodge.bonus (animaBonus_mc_109): rests on 1; entering frame 2 adds 10 to
//   `contador` and shows it in the page's `bono`, and plays on.
// dodge.panel (mess_mc_112): the start panel (frame 1) and the end panel
//   (frame 2); clicks and the Enter key (on the stage, for the page's life).
// dodge.startButton (btn_start_115), dodge.backButton (btn_back_133): the
//   start panel's button and the in-game back button, with roll-overs.
#include "runtime/behaviour_registry.h"

namespace rt {
class Clip;
}

namespace dodge {

inline constexpr const char* kBody = "dodge.body";
inline constexpr const char* kHitBox = "dodge.hitBox";
inline constexpr const char* kLives = "dodge.lives";
inline constexpr const char* kBonus = "dodge.bonus";
inline constexpr const char* kPanel = "dodge.panel";
inline constexpr const char* kStartButton = "dodge.startButton";
inline constexpr const char* kBackButton = "dodge.backButton";

void registerClips(rt::BehaviourRegistry& registry);

// A clip that acts as a button: the whole clip takes the pointer, with the hand.
void asButton(rt::Clip& clip);

}  // namespace dodge
