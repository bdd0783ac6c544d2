#pragma once
// The retry button every popup that offers a retry places (the shell's menus,
// the quizzes' and the pretest's popups): one definition in the shared file
// content/shared/mc_btn_reintento.json, symbol "mc_btn_reintento_195".
//
// Frame 1 (ready): waits; a click of its inner button `cerrar_btn` calls
// "reIntentos" on the nearest ancestor that defines it (the popup holding the
// button). Frame 2 (used): waits and takes no click, so a second click while
// the holder's countdown runs does nothing. The holder's own retry animation
// puts the button on frame 2; what the countdown then does is the holder's.
#include "runtime/behaviour_registry.h"

namespace kit {

// The shared definitions file and the symbol a package places ("uses" it).
inline constexpr const char* kRetryButtonFile = "mc_btn_reintento";
inline constexpr const char* kRetryButtonSymbol = "mc_btn_reintento_195";
// The behaviour name the definition carries.
inline constexpr const char* kRetryButtonBehaviour = "kit.retryButton";
// The method the button calls on its holder.
inline constexpr const char* kRetryMethod = "reIntentos";

void registerRetryButton(rt::BehaviourRegistry& registry);

}  // namespace kit
