#pragma once
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/package.h"

namespace player {

// Engine kinds and behaviour names the page packages refer to.
inline constexpr const char* kPageEngine = "page";
inline constexpr const char* kPopupBehaviour = "popMensajes_mc_124";
inline constexpr const char* kMouthBehaviour = "player.mouth";

// Registers the "page" engine (a PagePlayer from the package's page table row,
// its cue sheet and the activity it names, made by the activities registry)
// and the page frame's behaviours. The context and the activities are read
// when a page is made, so they must outlive the registry's use.
void registerPlayer(rt::BehaviourRegistry& registry, platform::Context& ctx,
                    const ActivityRegistry* activities = nullptr);

}  // namespace player
