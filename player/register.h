#pragma once
#include "platform/host.h"
#include "runtime/package.h"

namespace player {

// Engine kinds and behaviour names the page packages refer to.
inline constexpr const char* kPageEngine = "page";
inline constexpr const char* kPopupBehaviour = "popMensajes_mc_124";
inline constexpr const char* kRestFramesBehaviour = "player.restFrames";
inline constexpr const char* kMouthBehaviour = "player.mouth";

// Registers the "page" engine (a PagePlayer from the package's page table row
// and cue sheet) and the page frame's behaviours. The context is read when a
// page is made, so it must outlive the registry's use.
void registerPlayer(rt::BehaviourRegistry& registry, platform::Context& ctx);

}  // namespace player
